/*
 * Sets up what a demo test runs against: a private copy of the installed suite, an emulator
 * process, and converters from report to PDF and PNG. The emulator and the tested code meet
 * through the environment: the constructor starts the process, waits for the name of its pty and
 * publishes it as KVR_COM1, so an Emulador must exist before the port is opened. When a program it
 * starts fails, the caller gets an empty string or false and has to check for it.
 */
#include "tests/demo/demo_apoyo.h"

#include "tests/office/office_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace demotest {

std::string Fuente(const std::string& relativo) { return std::string(KVR_SOURCE_DIR) + "/" + relativo; }

Suite_Instalada::Suite_Instalada(const std::string& configuracion)
{
    // Window titles and port locks of these tests stay theirs, whatever else runs.
    static kvrtest::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    fs::copy(KVR_DEMO_SUITE, dir.path(), fs::copy_options::recursive);
    // Written after the copy, because fs::copy without an overwrite option fails on a file that
    // already exists.
    kvrtest::WriteFile(dir / "Comun" / "Configuracion.ini", configuracion);
}

std::string Suite_Instalada::Configuracion() const { return kvrtest::ReadFile(dir / "Comun" / "Configuracion.ini"); }

namespace {

// The first argument must be a path, as posix_spawn does not search PATH. The pointers in args
// refer to the strings of argv, which outlive the call.
pid_t Lanzar(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0 ? pid : -1;
}

} // namespace

Emulador::Emulador()
{
    const std::string fichero = (dir / "pty").string();
    pid = Lanzar({KVR_BINARY_DIR "/emulator/kvr-emulator", "--id", Fuente("emulator/fixtures/kvr52-2.08.00002.id"),
                  "--datalog", Fuente("tests/fixtures/demo/edificio_datalogs.txt"), "--graphs",
                  Fuente("tests/fixtures/demo/edificio_graficas.txt"), "--no-pace", "--path-file", fichero, "--log",
                  (dir / "emulador.log").string()});
    // 200 waits of 50 ms give the emulator 10 seconds to write the file; after a failed launch pid
    // is -1 and the loop ends at once.
    for (int i = 0; i < 200 && pid > 0 && !fs::exists(fichero); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (fs::exists(fichero)) {
        pty = kvrtest::ReadFile(fichero);
        while (!pty.empty() && (pty.back() == '\n' || pty.back() == '\r'))
            pty.pop_back();
        setenv("KVR_COM1", pty.c_str(), 1);
    }
}

Emulador::~Emulador()
{
    unsetenv("KVR_COM1");
    // The check matters: kill with a pid of -1 would signal every process the user is allowed to
    // signal. Waiting for the end also keeps dir, where the emulator has its log, from being
    // removed while it runs.
    if (pid > 0) {
        kill(pid, SIGTERM);
        int estado = 0;
        waitpid(pid, &estado, 0);
    }
}

std::string Emulador::Registro() const
{
    std::error_code ec;
    return fs::exists(dir / "emulador.log", ec) ? kvrtest::ReadFile(dir / "emulador.log") : "";
}

std::string Convertir_PDF(const std::string& fichero, const std::string& destino)
{
    // A profile of its own keeps this soffice apart from one already running, which could
    // otherwise take over the request.
    kvrtest::TempDir perfil;
    if (officetest::RunTool({"soffice", "-env:UserInstallation=file://" + perfil.path().string(), "--headless",
                             "--norestore", "--convert-to", "pdf", "--outdir", destino, fichero})
            .exitCode != 0)
        return "";
    // The converter names its output after the source: informe.docx becomes informe.pdf in
    // destino.
    const fs::path pdf = fs::path(destino) / fs::path(fichero).filename().replace_extension(".pdf");
    std::error_code ec;
    return fs::exists(pdf, ec) && fs::file_size(pdf, ec) > 0 ? pdf.string() : "";
}

bool Pagina_PNG(const std::string& pdf, const std::string& prefijo)
{
    // With -singlefile the output is prefijo plus .png, without a page number.
    return officetest::RunTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, prefijo})
               .exitCode == 0;
}

} // namespace demotest
