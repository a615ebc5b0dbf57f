# The bank-file return readers on arbitrary file contents: Caixa CNAB 240 and
# 400, Itaú/Voiter CNAB 400. They read into the slip model and reach the bank
# classes by name, so the model, the bank classes and the file code compile in,
# once, for all three.
kelvo_fuzz_objects(kelvo_fuzz_boleto
  ${ROOT}/platform/rtl/Component.cpp ${ROOT}/platform/rtl/ClassRegistry.cpp
  ${ROOT}/boleto/Currency.cpp ${ROOT}/boleto/FieldText.cpp ${ROOT}/boleto/CheckDigits.cpp ${ROOT}/boleto/DueDateFactor.cpp
  ${ROOT}/boleto/Formata.cpp ${ROOT}/boleto/TblEndereco.cpp ${ROOT}/boleto/TblBanco.cpp
  ${ROOT}/boleto/TblContaBancaria.cpp ${ROOT}/boleto/TblPessoa.cpp ${ROOT}/boleto/TblCedente.cpp
  ${ROOT}/boleto/TblTitulo.cpp ${ROOT}/boleto/TblTituloList.cpp ${ROOT}/boleto/TblCobCodBar.cpp
  ${ROOT}/boleto/BankDispatch.cpp ${ROOT}/boleto/BankClasses.cpp ${ROOT}/boleto/BankTable.cpp
  ${ROOT}/boleto/BankFilesCNAB.cpp
  ${ROOT}/boleto/BancosModulo10.cpp ${ROOT}/boleto/BancosModulo11.cpp ${ROOT}/boleto/BancosBradesco.cpp
  ${ROOT}/boleto/BancosPesosProprios.cpp
  ${ROOT}/boleto/ReturnLines.cpp ${ROOT}/boleto/ReturnRecord.cpp ${ROOT}/boleto/CompactTitles.cpp ${ROOT}/boleto/CNABText.cpp ${ROOT}/boleto/CNABFile.cpp ${ROOT}/boleto/ReplacingFile.cpp ${ROOT}/boleto/CNABRecord.cpp ${ROOT}/boleto/CNABComum.cpp
  ${ROOT}/boleto/TblCobranca.cpp ${ROOT}/boleto/TblCobrancaRelatorio.cpp
  ${ROOT}/boleto/blCaixa.cpp ${ROOT}/boleto/blCaixaCNAB240.cpp ${ROOT}/boleto/blCaixaCNAB400.cpp
  ${ROOT}/boleto/blItauCNAB400.cpp)
kelvo_add_fuzzer(fuzz_caixa240_return ${ROOT}/tests/boleto/files/Caixa240Return_fuzz.cpp kelvo_fuzz_boleto)
kelvo_add_fuzzer(fuzz_caixa400_return ${ROOT}/tests/boleto/files/Caixa400Return_fuzz.cpp kelvo_fuzz_boleto)
kelvo_add_fuzzer(fuzz_itau400_return ${ROOT}/tests/boleto/files/Itau400Return_fuzz.cpp kelvo_fuzz_boleto)
