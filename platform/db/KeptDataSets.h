// KeptDataSets: the open data sets of a database, opened again after the
// database changed its connection.
//
// A database that is given another connection closes its data sets first,
// and the windows that show them would go blank, or lose a change the user
// was typing. Kept before the close, each data set that was open is opened
// again on the new connection, on the record it stood on, and one that was
// editing or inserting takes up the edit again with the values its fields
// held. Whatever cannot be put back (the data set no longer opens, the record
// edited is no longer there, a value the field refuses now) is listed, so that
// the caller tells the user what was not kept.
//
//   db::KeptDataSets kept(database);
//   database.Close();  database.AttachHandle(other);
//   for (const std::string& line : kept.Restore()) ...;
//
// The data sets must outlive the keeping: it spans the change of connection
// only, while nothing frees a window.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"

namespace db {

class TDatabase;
class TQuery;

class KeptDataSets {
public:
    // Notes each open data set of `database`: its current record and, in
    // edit or insert state, the values of its fields.
    explicit KeptDataSets(const TDatabase& database);

    // Opens again each data set noted that is closed now, in the order they
    // were opened, and puts back its record and its edit; one that does not
    // open is tried again after the others (a detail whose BeforeOpen reads
    // its master opens once the master is back). Returns one line
    // for each thing that could not be put back (empty when everything
    // was), naming the data set and the values not kept. Never throws.
    std::vector<std::string> Restore();

private:
    struct FieldValue {
        std::string field;
        rtl::Variant value;
    };
    struct Kept {
        TQuery* query = nullptr;
        TDataSetState state = TDataSetState::Browse;
        int recNo = 0;
        // The current record as read from the database (fields joined by ';'
        // and their stored values), to find it again; empty when none.
        std::string keyFields;
        std::vector<rtl::Variant> keyValues;
        // In edit or insert state: every field's value.
        std::vector<FieldValue> edit;
        bool updatesPending = false;
    };

    // Puts back the record and the edit of a data set opened again.
    static void PutBack(const Kept& kept, std::vector<std::string>& notKept);
    // Stands on the record noted; false when it is not there any more (then
    // on the row it was at, as far as there are rows).
    static bool Reposition(const Kept& kept);
    static void ResumeEdit(const Kept& kept, std::vector<std::string>& notKept);
    // The edit's values that are not Null, after `before`; empty when none.
    static std::string EditListed(const Kept& kept, const char* before);

    std::vector<Kept> kept_;
};

}  // namespace db
