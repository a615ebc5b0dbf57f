// The salted password hashes of the server's users.
#include "platform/hostschema/PasswordHash.h"

#include <gtest/gtest.h>

using hostschema::HashPassword;
using hostschema::VerifyPassword;

TEST(PasswordHash, VerifiesOnlyTheRightPassword) {
    std::string stored = HashPassword("s3cret");
    // The stored text must not contain the plain password.
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_TRUE(VerifyPassword("s3cret", stored));
    EXPECT_FALSE(VerifyPassword("s3cre", stored));
    EXPECT_FALSE(VerifyPassword("", stored));
    // Hashing the same password again gives a different text, since each call draws its own salt.
    EXPECT_NE(HashPassword("s3cret"), stored) << "every hash has its own salt";
}

TEST(PasswordHash, RefusesStoredTextsOfAnotherForm) {
    EXPECT_FALSE(VerifyPassword("s3cret", "s3cret"));
    EXPECT_FALSE(VerifyPassword("s3cret", ""));
    // Texts not in the stored form, even one split by a dollar sign, verify no password.
    EXPECT_FALSE(VerifyPassword("s3cret", "salt$short"));
}
