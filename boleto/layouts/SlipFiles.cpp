// The slip files: name rule, the user's folder and the write-then-rename.
#include "boleto/layouts/SlipFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "boleto/ReplacingFile.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

namespace {

bool CabeEmNome(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return false;
    return std::strchr("/\\:*?\"<>|", c) == nullptr;
}

std::string SoCaracteresDeNome(std::string_view text) {
    std::string out;
    for (char c : text)
        if (CabeEmNome(static_cast<unsigned char>(c))) out += c;
    return out;
}

[[noreturn]] void Falha(const std::string& what, const std::string& path, int error) {
    throw rtl::Exception(what + " " + path + ": " + std::strerror(error));
}

// Opens the folder itself, never a link in its place, and checks whose it is.
int AbrirPasta(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Falha("Não foi possível abrir a pasta", folder, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int error = errno;
        ::close(fd);
        Falha("Não foi possível examinar a pasta", folder, error);
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        throw rtl::Exception("A pasta " + folder + " pertence a outro usuário");
    }
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        int error = errno;
        ::close(fd);
        Falha("Não foi possível restringir a pasta", folder, error);
    }
    return fd;
}

}  // namespace

std::string NomeArquivoPDF(const TblTitulo& titulo) {
    std::string digits;
    for (char c : rtl::DateTimeToStr(rtl::Now()))
        if (c >= '0' && c <= '9') digits += c;
    return "Tit" + SoCaracteresDeNome(titulo.NossoNumero) + SoCaracteresDeNome(titulo.NumeroDocumento) + digits +
           ".pdf";
}

std::string PastaArquivosBoleto() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string folder = base + "/kelvo-boletos-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Falha("Não foi possível criar a pasta", folder, errno);
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) Falha("Não foi possível examinar a pasta", folder, errno);
    if (S_ISLNK(st.st_mode)) throw rtl::Exception("A pasta " + folder + " é um atalho e foi recusada");
    if (!S_ISDIR(st.st_mode)) throw rtl::Exception("O caminho " + folder + " não é uma pasta");
    ::close(AbrirPasta(folder));
    return folder;
}

ArquivoNovo::ArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes)
    : path_(folder + "/" + name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw rtl::Exception("Nome de arquivo inválido: " + name);
    const int dir = AbrirPasta(folder);
    file_ = std::make_unique<ReplacingFile>(dir, name, Leftovers::InFolder);
    ::close(dir);
    if (int error = file_->Create(0600)) Falha("Não foi possível criar o arquivo", path_, error);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(file_->Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Falha("Não foi possível gravar o arquivo", path_, errno);  // the temporary goes with `file_`
        }
        done += static_cast<size_t>(n);
    }
}

ArquivoNovo::~ArquivoNovo() = default;

std::string ArquivoNovo::ColocarNoLugar() {
    if (int error = file_->Replace()) Falha("Não foi possível gravar o arquivo", path_, error);
    return path_;
}

std::string GravarArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes) {
    return ArquivoNovo(folder, name, bytes).ColocarNoLugar();
}

}  // namespace boleto
