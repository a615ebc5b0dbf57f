// The slip files: name rule, the user's folder and the write-then-rename.
#include "boleto/layouts/SlipFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/rtl/ReplacingFile.h"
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

// The extended attribute in which a slip file records its title.
constexpr const char* kAtributoTitulo = "user.kelvo.titulo";
// Names tried beside a taken one ("-2" to "-999") before giving up.
constexpr int kUltimoSufixo = 999;

// The title a file in the folder records, or nothing when it records none or
// is not a plain file (a link or a FIFO planted there is never opened).
std::optional<std::string> TituloGravadoEm(int folder, const std::string& name) {
    struct stat info{};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> titulo;
    const ssize_t size = ::fgetxattr(fd, kAtributoTitulo, nullptr, 0);
    if (size >= 0 && size <= 4096) {
        std::string value(static_cast<size_t>(size), '\0');
        if (::fgetxattr(fd, kAtributoTitulo, value.data(), value.size()) == size) titulo = std::move(value);
    }
    ::close(fd);
    return titulo;
}

// "Tit123.pdf" with suffix 2 is "Tit123-2.pdf". A name the rule gives ends in
// the digits of the moment, so no such name ends in "-<digits>.pdf".
std::string NomeComSufixo(const std::string& name, int sufixo) {
    const size_t dot = name.rfind('.');
    const size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, at) + "-" + std::to_string(sufixo) + name.substr(at);
}

}  // namespace

std::string NomeArquivoPDF(const TblTitulo& titulo) {
    std::string digits;
    for (char c : rtl::DateTimeToStr(rtl::Now()))
        if (c >= '0' && c <= '9') digits += c;
    return "Tit" + SoCaracteresDeNome(titulo.NossoNumero) + SoCaracteresDeNome(titulo.NumeroDocumento) + digits +
           ".pdf";
}

std::string TituloDoArquivo(const TblTitulo& titulo) {
    const std::string_view banco = titulo.Cedente().ContaBancaria().Banco().Codigo();
    std::string out;
    for (std::string_view part : {banco, std::string_view(titulo.NossoNumero), std::string_view(titulo.NumeroDocumento)}) {
        out += std::to_string(part.size());  // lengths first: no two titles read alike
        out += ':';
        out += part;
    }
    return out;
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

ArquivoNovo::ArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes,
                         std::string titulo)
    : folder_(folder), name_(name), titulo_(std::move(titulo)) {
    const std::string path = folder_ + "/" + name_;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw rtl::Exception("Nome de arquivo inválido: " + name);
    const int dir = AbrirPasta(folder);
    file_ = std::make_unique<rtl::ReplacingFile>(dir, name, rtl::Leftovers::InFolder);
    ::close(dir);
    if (int error = file_->Create(0600)) Falha("Não foi possível criar o arquivo", path, error);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(file_->Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Falha("Não foi possível gravar o arquivo", path, errno);  // the temporary goes with `file_`
        }
        done += static_cast<size_t>(n);
    }
    // On a file system that keeps no extended attributes the file records no
    // title: a later save then puts its own beside it rather than over it.
    if (!titulo_.empty())
        (void)::fsetxattr(file_->Descriptor(), kAtributoTitulo, titulo_.data(), titulo_.size(), 0);
}

ArquivoNovo::~ArquivoNovo() = default;

std::string ArquivoNovo::ColocarNoLugar() {
    if (titulo_.empty()) {
        if (int error = file_->Replace()) Falha("Não foi possível gravar o arquivo", folder_ + "/" + name_, error);
        return folder_ + "/" + name_;
    }
    for (int sufixo = 1; sufixo <= kUltimoSufixo; ++sufixo) {
        const std::string name = sufixo == 1 ? name_ : NomeComSufixo(name_, sufixo);
        const std::string path = folder_ + "/" + name;
        int error = file_->PlaceAsNew(name);
        // Taken: replaced only when it is this title's own slip. Another save
        // of the same title may replace it meanwhile; a save of another title
        // never does, so what is read here still holds at the rename.
        if (error == EEXIST && TituloGravadoEm(file_->Folder(), name) == titulo_) error = file_->Replace(name);
        if (error == 0) return path;
        if (error != EEXIST) Falha("Não foi possível gravar o arquivo", path, error);
    }
    Falha("Não foi possível gravar o arquivo", folder_ + "/" + name_, EEXIST);
}

std::string GravarArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes) {
    return ArquivoNovo(folder, name, bytes).ColocarNoLugar();
}

}  // namespace boleto
