# The bitmap reader of the pictures (the slip layouts' logos, report images) on arbitrary bytes.
kelvo_add_fuzzer(fuzz_slip_bmp ${ROOT}/tests/platform/reports/BmpReader_fuzz.cpp ${ROOT}/platform/reports/BmpReader.cpp)
