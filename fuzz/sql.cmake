# The Oracle-dialect adapter on arbitrary statement text, and the whole way of
# a statement: translated, then prepared and stepped with the Oracle functions.
kelvo_fuzz_objects(kelvo_fuzz_sql
  ${ROOT}/platform/sql/Tokenizer.cpp ${ROOT}/platform/sql/SecretMask.cpp ${ROOT}/platform/sql/OracleDialect.cpp ${ROOT}/platform/sql/OracleFunctions.cpp
  ${ROOT}/platform/sql/EngineMemory.cpp
  ${ROOT}/platform/sql/CaseMapping.cpp ${ROOT}/platform/sql/EngineUtf8.cpp)
target_link_libraries(kelvo_fuzz_sql PUBLIC SQLite::SQLite3)
kelvo_add_fuzzer(fuzz_sql ${ROOT}/tests/platform/sql/OracleDialect_fuzz.cpp kelvo_fuzz_sql)
kelvo_add_fuzzer(fuzz_sql_run ${ROOT}/tests/platform/sql/OracleStatement_fuzz.cpp kelvo_fuzz_sql)
# The layer's LIKE and GLOB against the engine's own, answer for answer.
kelvo_fuzz_objects(kelvo_fuzz_pattern ${ROOT}/platform/sql/PatternMatch.cpp ${ROOT}/platform/sql/EngineUtf8.cpp)
target_link_libraries(kelvo_fuzz_pattern PUBLIC SQLite::SQLite3)
kelvo_add_fuzzer(fuzz_pattern_match ${ROOT}/tests/platform/sql/PatternMatch_fuzz.cpp kelvo_fuzz_pattern)
