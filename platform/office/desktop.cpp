/*
 * Finds out whether the desktop has a program able to show a file, and opens the file only then.
 * ProgramForFile goes from file to MIME type, to default desktop entry id, to entry file, to its
 * Exec line, and gives up with "" at the first step that yields nothing. ShowToUser relies on that
 * answer before it calls the system opener. The queries run xdg-mime and block the caller while
 * they wait.
 */
#include "platform/office/desktop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "platform/win/sys.h"

namespace fs = std::filesystem;

namespace office {

namespace {

// The first line a short query prints, or "" when it fails.
std::string Query(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start("xdg-mime", argumentos);
    // This is also false when xdg-mime could not be started. After a timeout the second wait lets
    // the killed process end before p is destroyed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return "";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "";
    return p.readAllStandardOutput().split('\n').value(0).trimmed().toStdString();
}

// Where a desktop entry id lives: the applications folders of the data dirs;
// an id "a-b.desktop" may also be the file a/b.desktop.
std::string Entry(const std::string& id)
{
    // The user's own folder comes first, so an entry there wins over a system one with the same
    // id. Unset and empty variables both fall back to the defaults.
    std::vector<fs::path> bases;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home)
        bases.emplace_back(home);
    else if (const char* h = std::getenv("HOME"))
        bases.push_back(fs::path(h) / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream ss(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string d; std::getline(ss, d, ':');)
        if (!d.empty())
            bases.emplace_back(d);
    std::string anidado = id;
    for (char& c : anidado)
        if (c == '-')
            c = '/';
    for (const fs::path& b : bases)
        for (const std::string& nombre : {id, anidado}) {
            // With an error code, a folder that cannot be read counts as having no entry instead
            // of throwing.
            std::error_code ec;
            const fs::path f = b / "applications" / nombre;
            if (fs::is_regular_file(f, ec))
                return f.string();
        }
    return "";
}

// The Exec line of a desktop entry.
std::string Exec(const std::string& entrada)
{
    std::ifstream in(entrada);
    // The match is at the start of the line, so a TryExec line is passed over.
    for (std::string l; std::getline(in, l);)
        if (l.rfind("Exec=", 0) == 0)
            return l.substr(5);
    return "";
}

bool Runs_LibreOffice(const std::string& exec)
{
    // "/usr/bin/libreoffice --calc %U" is cut at the space and stripped of its folders to
    // "libreoffice". Comparing prefixes also accepts names with a version after them.
    const std::string programa = fs::path(exec.substr(0, exec.find(' '))).filename().string();
    return programa.rfind("libreoffice", 0) == 0 || programa.rfind("soffice", 0) == 0 ||
           programa.rfind("localc", 0) == 0 || programa.rfind("lowriter", 0) == 0;
}

// LibreOffice draws windows only through one of its interface plug-ins; the
// headless packages ship none.
bool LibreOffice_With_Windows()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        return false;
    std::error_code ec;
    // The soffice found on the path is often a link; the plug-ins lie beside the real program, so
    // the link is resolved first.
    const fs::path programa = fs::canonical(soffice.toStdString(), ec).parent_path();
    if (ec)
        return false;
    for (const char* plugin : {"gtk3", "gtk4", "kf5", "kf6", "qt5", "qt6", "gen"})
        if (fs::exists(programa / ("libvclplug_" + std::string(plugin) + "lo.so"), ec))
            return true;
    return false;
}

} // namespace

std::string ProgramForFile(const std::string& path)
{
    std::error_code ec;
    const fs::path absoluta = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(absoluta, ec))
        return "";
    const std::string tipo = Query({"query", "filetype", QString::fromStdString(absoluta.string())});
    if (tipo.empty())
        return "";
    const std::string id = Query({"query", "default", QString::fromStdString(tipo)});
    if (id.empty())
        return "";
    const std::string entrada = Entry(id);
    if (entrada.empty())
        return "";
    const std::string exec = Exec(entrada);
    // The plug-in check applies to LibreOffice alone; any other program with an Exec line is
    // accepted as it is.
    if (exec.empty() || (Runs_LibreOffice(exec) && !LibreOffice_With_Windows()))
        return "";
    return entrada;
}

bool ShowToUser(const std::string& path)
{
    if (ProgramForFile(path).empty())
        return false;
    // The desktop's opener, as for any local document.
    return OpenHelpFile(path);
}

} // namespace office
