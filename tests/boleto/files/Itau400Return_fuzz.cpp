// Fuzz target: the CNAB 400 return reader of Itaú and Voiter.
#include "boleto/files/blItauCNAB400.h"
#include "tests/boleto/files/CNABReturn_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return boleto::fuzz::ReadReturn(data, size, [](boleto::TblCobranca& c, const boleto::ReturnLines& l) {
        boleto::LerRetornoItau400({"341", "Banco Itaú S.A."}, c, l);
    });
}
