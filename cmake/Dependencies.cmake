# Debian packages the project builds against (installed by scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(JPEG REQUIRED)
# Password hashes (scrypt) and their random salts.
find_package(OpenSSL REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Reports: text laid out by Pango on cairo, printing through CUPS.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
# Text and the window pictures find their fonts through fontconfig (and
# release its caches at exit).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(Cups REQUIRED)
find_package(Threads REQUIRED)
# The tests and benchmarks that read a PDF's page drawing back inflate its
# zlib streams.
find_package(ZLIB REQUIRED)
if(KELVO_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # A test host that starts NSS, whose key database is kept in SQLite.
  pkg_check_modules(NSS REQUIRED IMPORTED_TARGET nss)
endif()
