// The payment-type statement of the Oskelund layout.
#include "freight_print/PaymentType.h"

#include "freight_print/OskelundLayout.h"
#include "platform/db/TQuery.h"

namespace freight_print {

std::string PaymentType(const rtl::Variant& sequencialNotaFrete) {
    // A query of its own, not one of the window's, so the bill query stays on the bill being
    // printed.
    db::TQuery query;
    query.SetDatabaseName("Data_Base");
    // DISTINCT over the subselect means titles sharing one collection kind give a single row.
    for (const char* line : {"SELECT DISTINCT TMP.tipo",
                             " FROM ( ",
                             "SELECT EC.TIPO ",
                             "   FROM KELVO_FIN.RELACIONAMENTO_TITULO_RECEBER RC,",
                             "   KELVO_FIN.ESPECIE_COBRANCA EC,     ",
                             "KELVO_FIN.TITULO_RECEBER TR    ",
                             "  WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA ",
                             "    AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER  ",
                             "    AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE  ) TMP"})
        query.SQL().Add(line);
    // A Null sequence is bound as 0 rather than as Null, so the query still runs.
    query.ParamByName("SEQUENCIAL_NOTA_FRETE").SetAsFloat(sequencialNotaFrete.IsNull() ? 0.0 : sequencialNotaFrete.AsFloat());
    query.Open();
    // An empty result, whether from no titles or from a sequence matching none, gives the at-sight
    // type.
    if (query.IsEmpty()) return std::string(kPaymentTypeAtSight);
    return query.FieldByName("TIPO")->AsString();
}

}  // namespace freight_print
