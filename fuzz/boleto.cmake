# The bank-file return readers on arbitrary file contents: Caixa CNAB 240 and
# 400, Itaú/Voiter CNAB 400. They read into the slip model and reach the bank
# classes by name, so the model, the bank classes and the file code compile in,
# once, for all three.
kelvo_fuzz_objects(kelvo_fuzz_boleto
  ${ROOT}/platform/rtl/Component.cpp ${ROOT}/platform/rtl/ClassRegistry.cpp ${ROOT}/platform/rtl/ReplacingFile.cpp
  ${ROOT}/boleto/Currency.cpp ${ROOT}/boleto/FieldText.cpp ${ROOT}/boleto/CheckDigits.cpp ${ROOT}/boleto/DueDateFactor.cpp
  ${ROOT}/boleto/Formata.cpp ${ROOT}/boleto/TblEndereco.cpp ${ROOT}/boleto/TblBanco.cpp
  ${ROOT}/boleto/TblContaBancaria.cpp ${ROOT}/boleto/TblPessoa.cpp ${ROOT}/boleto/TblCedente.cpp
  ${ROOT}/boleto/TblTitulo.cpp ${ROOT}/boleto/TblTituloList.cpp ${ROOT}/boleto/CompactTitles.cpp ${ROOT}/boleto/TblCobCodBar.cpp
  ${ROOT}/boleto/BankDispatch.cpp ${ROOT}/boleto/BankTable.cpp
  ${ROOT}/boleto/files/ReturnLines.cpp ${ROOT}/boleto/files/ReturnRecord.cpp ${ROOT}/boleto/files/CNABText.cpp ${ROOT}/boleto/files/CNABFile.cpp ${ROOT}/boleto/files/CNABRecord.cpp ${ROOT}/boleto/files/CNABComum.cpp
  ${ROOT}/boleto/files/ArquivoCobranca.cpp ${ROOT}/boleto/files/BankFiles.cpp
  ${ROOT}/boleto/files/blCaixa.cpp ${ROOT}/boleto/files/blCaixaCNAB240.cpp ${ROOT}/boleto/files/blCaixaCNAB400.cpp
  ${ROOT}/boleto/files/blItauCNAB400.cpp
  ${ROOT}/boleto/banks/BankClasses.cpp ${ROOT}/boleto/banks/BankInstances.cpp
  ${ROOT}/boleto/banks/BancosModulo10.cpp ${ROOT}/boleto/banks/BancosModulo11.cpp ${ROOT}/boleto/banks/BancosBradesco.cpp
  ${ROOT}/boleto/banks/BancosPesosProprios.cpp
  ${ROOT}/boleto/collection/TblCobranca.cpp ${ROOT}/boleto/collection/TblCobrancaRelatorio.cpp)
kelvo_add_fuzzer(fuzz_caixa240_return ${ROOT}/tests/boleto/files/Caixa240Return_fuzz.cpp kelvo_fuzz_boleto)
kelvo_add_fuzzer(fuzz_caixa400_return ${ROOT}/tests/boleto/files/Caixa400Return_fuzz.cpp kelvo_fuzz_boleto)
kelvo_add_fuzzer(fuzz_itau400_return ${ROOT}/tests/boleto/files/Itau400Return_fuzz.cpp kelvo_fuzz_boleto)
