// The result of translating one Oracle statement for the engine.
#pragma once

#include <string>
#include <vector>

namespace sql {

// One engine statement. Its parameters are numbered ?1, ?2, ... in the text;
// `params[i]` is the Oracle name (without the colon, as first written) bound to
// ?i+1. A name used twice in the Oracle text is bound once.
struct EngineStatement {
    std::string sql;
    std::vector<std::string> params;
};

struct Translation {
    // Run in order. An anonymous block gives one statement per call or
    // statement in it; anything else gives exactly one.
    std::vector<EngineStatement> statements;
    // Result column names that keep their case (the quoted identifiers of the
    // statement); every other result column name is upper-cased, as Oracle does.
    std::vector<std::string> caseKeptNames;
    // True for an anonymous block (its statements are run as one unit).
    bool block = false;
    // The statement as error reports show it: the Oracle text, with every
    // password masked (SecretMask.h).
    std::string shownText;
    // The passwords that were masked, as MaskSecrets found them: an engine's
    // message about the statement may quote one, and is masked with them
    // (the shown text tells none).
    std::vector<std::string> secrets;
};

}  // namespace sql
