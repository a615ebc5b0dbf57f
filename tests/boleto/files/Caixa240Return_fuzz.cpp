// Fuzz target: Caixa's CNAB 240 return reader.
#include "boleto/files/blCaixa.h"
#include "tests/boleto/files/CNABReturn_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input is decoded and split by ReadReturn before LerRetornoCaixa240 sees it.
    return boleto::fuzz::ReadReturn(data, size, [](boleto::TblCobranca& c, const boleto::ReturnLines& l) {
        boleto::LerRetornoCaixa240(c, l);
    });
}
