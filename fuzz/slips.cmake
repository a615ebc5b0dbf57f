# The bitmap reader of the pictures (the slip layouts' logos, report images) on arbitrary bytes.
kelvo_fuzz_objects(kelvo_fuzz_bmp ${ROOT}/platform/reports/BmpReader.cpp)
kelvo_add_fuzzer(fuzz_slip_bmp ${ROOT}/tests/platform/reports/BmpReader_fuzz.cpp kelvo_fuzz_bmp)
