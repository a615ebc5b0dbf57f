# The Oracle-dialect adapter on arbitrary statement text.
kelvo_add_fuzzer(fuzz_sql
  ${ROOT}/tests/platform/sql/OracleDialect_fuzz.cpp
  ${ROOT}/platform/sql/Tokenizer.cpp
  ${ROOT}/platform/sql/OracleDialect.cpp)
