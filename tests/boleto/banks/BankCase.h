// Shared by the bank-rule tests: a worked example of one bank (a title in;
// own-number digit, free field, bar code and digitable line out), a title's
// slip texts, the runners of tables of them, and an independent check of a
// bar code's digits.
//
// The independent check is written from the published FEBRABAN rule and calls
// nothing of the code under test: the general digit (position 5) is modulo 11
// over the other 43 digits with weights 2 to 9 from the right, 11 minus the
// remainder, and 1 where that gives 0, 10 or 11; the first three fields of the
// digitable line end in a modulo-10 digit (weights 2, 1 from the right,
// products' digits added).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "boleto/BankDispatch.h"
#include "boleto/Initialization.h"
#include "boleto/TblTitulo.h"
#include "platform/rtl/DateTime.h"

namespace boleto::testing {

inline int FebrabanModulo10(const std::string& digits) {
    int sum = 0, weight = 2;
    for (auto c = digits.rbegin(); c != digits.rend(); ++c) {
        int product = (*c - '0') * weight;
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    return (10 - sum % 10) % 10;
}

// Checks a bar code and its digitable line against each other and against
// the published rule; returns an empty text when both are sound.
inline std::string FebrabanFault(const std::string& code, const std::string& line) {
    if (code.size() != 44) return "bar code has " + std::to_string(code.size()) + " characters";
    for (char c : code)
        if (c < '0' || c > '9') return "bar code holds a non-digit";
    if (code[3] != '9') return "currency is not 9";
    int sum = 0, weight = 2;
    for (int i = 43; i >= 0; --i) {
        if (i == 4) continue;
        sum += (code[static_cast<size_t>(i)] - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    int dv = 11 - sum % 11;
    if (dv == 0 || dv == 10 || dv == 11) dv = 1;
    if (code[4] - '0' != dv) return "general digit is " + std::string(1, code[4]) + ", rule gives " + std::to_string(dv);

    if (line.size() != 54) return "digitable line has " + std::to_string(line.size()) + " characters";
    std::string f1 = code.substr(0, 4) + code.substr(19, 5);
    std::string f2 = code.substr(24, 10);
    std::string f3 = code.substr(34, 10);
    f1 += static_cast<char>('0' + FebrabanModulo10(f1));
    f2 += static_cast<char>('0' + FebrabanModulo10(f2));
    f3 += static_cast<char>('0' + FebrabanModulo10(f3));
    std::string expected = f1.substr(0, 5) + "." + f1.substr(5) + " " + f2.substr(0, 5) + "." + f2.substr(5) + " " +
                           f3.substr(0, 5) + "." + f3.substr(5) + " " + code.substr(4, 1) + " " + code.substr(5, 14);
    if (line != expected) return "digitable line " + line + " does not match the rule's " + expected;
    return {};
}

#define EXPECT_FEBRABAN_VALID(code, line) EXPECT_EQ(::boleto::testing::FebrabanFault(code, line), "")

// One worked example. Every title has the due date 15/03/2024 and the value
// 123,45 unless the fill says otherwise.
struct BankCase {
    const char* name;
    const char* bank;
    std::function<void(TblTitulo&)> fill;
    const char* digit;
    const char* freeField;
    const char* barCode;   // expected values computed from the free field by the rule above
    const char* line;
};

inline void FillCommon(TblTitulo& t, const char* bank) {
    t.Cedente().ContaBancaria().Banco().SetCodigo(bank);
    t.DataVencimento = rtl::EncodeDate(2024, 3, 15);
    t.ValorDocumento = 123.45;
}

// Registers the bank classes for the tests of a file.
class BankTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

inline void RunBankCases(const BankCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const BankCase& c = cases[i];
        SCOPED_TRACE(c.name);
        TblTitulo t;
        FillCommon(t, c.bank);
        c.fill(t);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digit);
        auto bar = t.CodigoBarra();
        EXPECT_EQ(bar->Codigo.substr(19), c.freeField);
        EXPECT_EQ(bar->Codigo, c.barCode);
        EXPECT_EQ(bar->LinhaDigitavel(), c.line);
        EXPECT_FEBRABAN_VALID(bar->Codigo, bar->LinhaDigitavel());
    }
}

// The five slip texts of a title, starting from the given caller values.
struct SlipTexts {
    std::string agenciaCodigoCedente = "ag?", nossoNumero = "nn?", carteira = "cart?", especie = "esp?", usoBanco = "uso?";
    bool operator==(const SlipTexts&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SlipTexts& s) {
    return os << "{" << s.agenciaCodigoCedente << " | " << s.nossoNumero << " | " << s.carteira << " | " << s.especie
              << " | " << s.usoBanco << "}";
}

// The slip texts the title's bank writes over the given caller values.
inline SlipTexts Formatar(const TblTitulo& t, SlipTexts texts = {}) {
    FormatarBoletoDoBanco(t, texts.agenciaCodigoCedente, texts.nossoNumero, texts.carteira, texts.especie,
                          texts.usoBanco);
    return texts;
}

// One title's slip texts: its bank, what the case fills in over FillCommon,
// and the five texts the bank writes over the caller's values.
struct SlipTextCase {
    const char* name;
    const char* bank;
    std::function<void(TblTitulo&)> fill;
    SlipTexts texts;
};

inline void RunSlipTextCases(const SlipTextCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const SlipTextCase& c = cases[i];
        SCOPED_TRACE(c.name);
        TblTitulo t;
        FillCommon(t, c.bank);
        c.fill(t);
        EXPECT_EQ(Formatar(t), c.texts);
    }
}

}  // namespace boleto::testing
