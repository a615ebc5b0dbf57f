# The filter window's condition check against the adapter and the engine: a
# criterion that the check accepts stays one expression in its parentheses.
kelvo_fuzz_objects(kelvo_fuzz_filter ${ROOT}/forms/FilterCondition.cpp)
kelvo_add_fuzzer(fuzz_filter_condition ${ROOT}/tests/forms/FilterCondition_fuzz.cpp kelvo_fuzz_filter kelvo_fuzz_sql)
