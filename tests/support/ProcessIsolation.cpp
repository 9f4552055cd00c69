// Every test process runs in folders of its own: its temporary folder (and so the program's private
// temporary folder under it), its configuration folder (the "Windows folder" with TZK.INI, Qt's own
// settings) and its runtime folder. Test programs run side by side, and one program runs twice at once
// (offscreen and on an X server): files of fixed names there would be shared between them. The
// programs a test starts inherit the folders; the process that made them removes them as it ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kMarca = "DEKOR_TEST_PROCESO";

std::string& Raiz()
{
    static std::string raiz;
    return raiz;
}
pid_t& Creador()
{
    static pid_t pid = 0;
    return pid;
}

void Quitar()
{
    // A child that ends (a fork of a death test) leaves the folders to the process that made them.
    if (Raiz().empty() || ::getpid() != Creador())
        return;
    std::error_code error;
    std::filesystem::remove_all(Raiz(), error);
}

__attribute__((constructor(101))) void Aislar()
{
    if (std::getenv(kMarca))
        return;
    const char* tmp = std::getenv("TMPDIR");
    // The process's temporary folder itself, with the other two hidden in it; a short name, so that
    // the paths the tests show in windows are as long as they were under the shared folder.
    std::string plantilla = std::string(tmp && *tmp ? tmp : "/tmp") + "/dkXXXXXX";
    if (!::mkdtemp(plantilla.data()))
        return; // the shared folders, as before
    Raiz() = plantilla;
    Creador() = ::getpid();
    std::atexit(Quitar);
    for (const char* sub : {"/.config", "/.run"})
        ::mkdir((plantilla + sub).c_str(), 0700);
    ::setenv("TMPDIR", plantilla.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (plantilla + "/.config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (plantilla + "/.run").c_str(), 1);
    ::setenv(kMarca, plantilla.c_str(), 1);
}

} // namespace
