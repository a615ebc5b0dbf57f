// The passwords a statement text may hold, masked as "***" wherever the text
// is shown or kept: error messages, EDBEngineError::Statement(), the
// adapter's refusals.
//
// Masked are:
// - what follows IDENTIFIED BY (or IDENTIFIED alone) up to a blank, a
//   comment, ";", "," or ")", with what is joined to it (a quoted text or
//   name right after it, an operand after ||), and after it the old
//   password of Oracle's own change of a password (REPLACE old), also
//   where a Unicode space or a quote parts REPLACE from the new one
//   ("N3W"\u00A0REPLACE old); a quote that ends inside its password
//   (q'<a>'b>') leaves the rest of the text unreadable for it, and the rest
//   is masked with it;
// - every argument of kelvo_set_role, the engine's form of SET ROLE,
//   however many it has, also when it is called through kelvo_call;
// - everything after CONNECT (not CONNECT BY), or after CONN where it
//   begins a statement, up to the statement's end: the user/password pair.
// The text is read with the adapter's tokenizer, and with the engine's
// quoted names "[...]" and "`...`" as the engine reads them, wherever in it
// these stand: comments between the words, a quoted password or a
// statement quoted inside a text (also in Oracle's alternative quoting,
// q'[...]'), a name or a comment hide nothing, and a Unicode space (the
// no-break space, U+00A0) is a blank between the words, after which the
// text is read afresh (BY\u00A0q'[pw]' is BY and a quoted password), and
// goes on inside a password. Where the tokenizer can read no further (an
// unterminated quoted text or comment), everything from the password on is
// masked. A statement whose quoted text leaves its password outside the
// text (a text that ends in IDENTIFIED BY or inside a call's arguments, or
// inside a quoted password, or one whose password runs to its end and goes
// on with what is joined or touches it) cannot be read for its password,
// and is masked whole.
//
//   MaskSecrets("BEGIN SET ROLE R IDENTIFIED BY S3CRET; END;")
//       == "BEGIN SET ROLE R IDENTIFIED BY ***; END;"
//   MaskSecrets("select kelvo_set_role('R', 'S3CRET') from dual")
//       == "select kelvo_set_role(***, ***) from dual"
//   MaskSecrets("select kelvo_call('kelvo_set_role', 'R', 'S3CRET') from dual")
//       == "select kelvo_call('kelvo_set_role', ***, ***) from dual"
//   MaskSecrets("ALTER USER T IDENTIFIED BY N3W REPLACE S3CRET")
//       == "ALTER USER T IDENTIFIED BY *** REPLACE ***"
//   MaskSecrets("CONNECT T/S3CRET") == "CONNECT ***"
//   MaskSecrets("BEGIN EXECUTE IMMEDIATE 'SET ROLE R IDENTIFIED BY ' || 'S3CRET'; END;") == "***"
//   MaskSecrets("BEGIN EXECUTE IMMEDIATE q'[ALTER USER U IDENTIFIED BY \"a]'S3CRET\"]'; END;") == "***"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sql {

// The text with its passwords masked; `secrets`, when given, receives each
// password as it stood (and, when quoted, also without its quotes, as
// written and as the value it stands for).
std::string MaskSecrets(std::string_view text, std::vector<std::string>* secrets = nullptr);

// A message about a statement (an engine's message may quote a word of it,
// or the statement) and the statement, both with the statement's passwords
// masked. In the message a password is masked where it stands as itself: a
// statement the message quotes is masked as a statement is; then a password
// of six bytes or more wherever its text occurs, a shorter one only where
// the message quotes it as a whole token (near "a", 'a', "no such column:
// a", or a word between quotes: near "BY\u00A0a"), never inside the message's own words ("invalid password" stays as it
// is for a password "a"); and whatever the message quotes that is a piece
// of a password (the engine's tokens are not always the adapter's: near
// "7S3CRET9" of 7S3CRET9.5). Each token of a password counts as one too
// (near "'b'" of 'a' 'b'). Each stretch so covered becomes one "***" (so a
// password of "*" makes no mask longer), and the message is held to
// kMostMessageBytes (BoundedMessage). The statement is kept whole.
//
//   MaskReport("near \"a\": syntax error", "select kelvo_set_role('R', 'a') a a").message
//       == "near \"***\": syntax error"
struct MaskedReport {
    std::string message;
    std::string statement;
};
// `knownSecrets`: the passwords of a statement that comes masked already
// (Translation::secrets), which it no longer tells.
MaskedReport MaskReport(std::string_view message, std::string_view statement,
                        const std::vector<std::string>& knownSecrets = {});

// The longest message an error of the adapter or the database layer shows.
inline constexpr size_t kMostMessageBytes = 4096;

// The text cut to kMostMessageBytes, at a character's start, with "..." at
// the end; a shorter one as it is.
std::string BoundedMessage(std::string text);

}  // namespace sql
