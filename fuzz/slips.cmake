# The bitmap reader of the slip layouts' logos on arbitrary bytes.
kelvo_add_fuzzer(fuzz_slip_bmp ${ROOT}/tests/boleto/layouts/BmpReader_fuzz.cpp ${ROOT}/boleto/layouts/BmpReader.cpp)
