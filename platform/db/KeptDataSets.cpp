// Data sets opened again after their database changed its connection.
#include "platform/db/KeptDataSets.h"

#include <exception>

#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

namespace db {

namespace {

std::string NameOf(const TQuery& query) { return query.Name().empty() ? std::string("(sem nome)") : query.Name(); }

}  // namespace

KeptDataSets::KeptDataSets(const TDatabase& database) {
    for (int i = 0; i < database.DataSetCount(); ++i) {
        TQuery* query = database.DataSets(i);
        if (!query->Active()) continue;
        Kept kept;
        kept.query = query;
        kept.state = query->State();
        kept.recNo = query->RecNo();
        kept.updatesPending = query->UpdatesPending();
        const bool onRecord = kept.state != TDataSetState::Insert && !query->IsEmpty();
        for (int f = 0; f < query->FieldCount(); ++f) {
            const TField* field = query->Fields(f);
            if (onRecord) {
                kept.keyFields += (f ? ";" : "") + field->FieldName();
                kept.keyValues.push_back(query->OriginalValue(f));
            }
            if (kept.state == TDataSetState::Edit || kept.state == TDataSetState::Insert)
                kept.edit.push_back({field->FieldName(), field->Value()});
        }
        kept_.push_back(std::move(kept));
    }
}

std::vector<std::string> KeptDataSets::Restore() {
    // One list of lines for each data set, told in the order they were noted.
    std::vector<std::vector<std::string>> lines(kept_.size());
    std::vector<size_t> closed;
    for (size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].updatesPending)
            lines[i].push_back(NameOf(*kept_[i].query) +
                               ": alterações já confirmadas na janela e ainda não gravadas no banco");
        if (!kept_[i].query->Active()) closed.push_back(i);
    }
    // A detail reads its master as it opens (the rules of a group read the
    // group's row), and the order noted is that of the last opens: a master
    // sorted or filtered after its detail opened comes after it. So a data
    // set that does not open waits until no other opens any more, standing
    // on its record by then.
    std::vector<std::string> failure(kept_.size());
    const auto notOpened = [&](size_t i) {
        lines[i].push_back(NameOf(*kept_[i].query) + ": não foi possível abrir de novo (" + failure[i] + ")" +
                           EditListed(kept_[i], ": "));
    };
    for (bool opened = true; opened && !closed.empty();) {
        opened = false;
        std::vector<size_t> stillClosed;
        for (const size_t i : closed) {
            try {
                kept_[i].query->Open();
            } catch (const std::exception& e) {
                failure[i] = e.what();
                // Open and failed after (its AfterOpen): trying again changes nothing.
                if (kept_[i].query->Active()) notOpened(i);
                else stillClosed.push_back(i);
                continue;
            }
            opened = true;
            PutBack(kept_[i], lines[i]);
        }
        closed = std::move(stillClosed);
    }
    for (const size_t i : closed) notOpened(i);
    kept_.clear();
    std::vector<std::string> notKept;
    for (std::vector<std::string>& some : lines)
        for (std::string& line : some) notKept.push_back(std::move(line));
    return notKept;
}

void KeptDataSets::PutBack(const Kept& kept, std::vector<std::string>& notKept) {
    const bool found = Reposition(kept);
    if (kept.state == TDataSetState::Edit && !found) {
        notKept.push_back(NameOf(*kept.query) + ": o registro em edição foi alterado ou excluído no banco" +
                          EditListed(kept, ": "));
        return;
    }
    if (kept.state == TDataSetState::Edit || kept.state == TDataSetState::Insert) ResumeEdit(kept, notKept);
}

bool KeptDataSets::Reposition(const Kept& kept) {
    TQuery& query = *kept.query;
    try {
        if (!kept.keyFields.empty() && query.Locate(kept.keyFields, kept.keyValues)) return true;
        // The record changed or is gone: stand where it was.
        query.First();
        for (int n = 1; n < kept.recNo && !query.Eof(); ++n) query.Next();
    } catch (const std::exception&) {
        // The rows are shown from wherever the data set stands.
    }
    return false;
}

void KeptDataSets::ResumeEdit(const Kept& kept, std::vector<std::string>& notKept) {
    TQuery& query = *kept.query;
    try {
        if (kept.state == TDataSetState::Edit) query.Edit();
        else query.Append();
    } catch (const std::exception& e) {
        notKept.push_back(NameOf(query) + ": a edição não pôde ser retomada (" + e.what() + ")" +
                          EditListed(kept, ": "));
        return;
    }
    for (const FieldValue& kept_value : kept.edit) {
        try {
            TField* field = query.FieldByName(kept_value.field);
            if (field->Value() == kept_value.value) continue;
            field->SetValue(kept_value.value);
        } catch (const std::exception& e) {
            notKept.push_back(NameOf(query) + ": " + kept_value.field + " = " + kept_value.value.AsString() + " (" +
                              e.what() + ")");
        }
    }
}

std::string KeptDataSets::EditListed(const Kept& kept, const char* before) {
    std::string text;
    for (const FieldValue& value : kept.edit) {
        if (value.value.IsNull()) continue;
        text += (text.empty() ? before : ", ") + value.field + " = " + value.value.AsString();
    }
    return text;
}

}  // namespace db
