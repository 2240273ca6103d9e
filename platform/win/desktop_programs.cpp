/*
 * Finds what would display a file or web address by asking xdg-mime for a MIME type and its
 * default desktop entry, then looking that entry up on disk. DesktopViewerFor chains these steps,
 * and falls back on an installed browser when no entry with an Exec line turns up. Each failure
 * travels as an empty string, and the xdg-mime calls block the caller.
 */
#include "platform/win/desktop_programs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace fs = std::filesystem;

namespace {

// The first line a short xdg-mime query prints, or "" when it fails.
std::string Query(const QStringList& argumentos)
{
    QProcess p;
    // Keeps xdg-mime's error output out of the answer read below.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start("xdg-mime", argumentos);
    // Also false when the program cannot start. After a timeout the kill is followed by a short
    // wait, so that p is not destroyed with its process still running; the worst case is about six
    // seconds.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return "";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "";
    return p.readAllStandardOutput().split('\n').value(0).trimmed().toStdString();
}

std::vector<std::string> Split(const std::string& s, char separador)
{
    std::vector<std::string> partes;
    std::stringstream ss(s);
    // Empty parts are dropped: "a::b" gives a and b.
    for (std::string p; std::getline(ss, p, separador);)
        if (!p.empty())
            partes.push_back(p);
    return partes;
}

// Where a desktop entry id lives: the applications folders of the data dirs;
// an id "a-b.desktop" may also be the file a/b.desktop.
std::string Entry(const std::string& id)
{
    // Order is precedence: the user's own data folder comes first, so an entry there hides a
    // system one of the same id.
    std::vector<fs::path> bases;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home)
        bases.emplace_back(home);
    else if (const char* h = std::getenv("HOME"))
        bases.push_back(fs::path(h) / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    for (const std::string& d : Split(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':'))
        bases.emplace_back(d);
    std::string anidado = id;
    for (char& c : anidado)
        if (c == '-')
            c = '/';
    for (const fs::path& b : bases)
        for (const std::string& nombre : {id, anidado}) {
            // With ec an unreadable folder counts as a miss instead of throwing.
            std::error_code ec;
            const fs::path f = b / "applications" / nombre;
            if (fs::is_regular_file(f, ec))
                return f.string();
        }
    return "";
}

bool Installed(const std::string& programa)
{
    return !programa.empty() && !QStandardPaths::findExecutable(QString::fromStdString(programa)).isEmpty();
}

// The browsers xdg-open falls back on: BROWSER's, else the graphical ones it knows.
std::string FallbackBrowser()
{
    const char* browser = std::getenv("BROWSER");
    // A set BROWSER decides alone: when none of its programs is installed the result is "", and
    // the list below is not tried.
    if (browser && *browser) {
        for (const std::string& orden : Split(browser, ':')) {
            // Drops the arguments: "firefox %s" gives "firefox".
            const std::string programa = orden.substr(0, orden.find(' '));
            if (Installed(programa))
                return programa;
        }
        return "";
    }
    for (const char* programa : {"x-www-browser", "firefox", "iceweasel", "seamonkey", "mozilla", "epiphany",
                                 "konqueror", "chromium", "chromium-browser", "google-chrome"})
        if (Installed(programa))
            return programa;
    return "";
}

} // namespace

std::string DesktopFileType(const std::string& path)
{
    return Query({"query", "filetype", QString::fromStdString(path)});
}

std::string DesktopDefaultEntry(const std::string& mimeType)
{
    if (mimeType.empty())
        return "";
    const std::string id = Query({"query", "default", QString::fromStdString(mimeType)});
    return id.empty() ? "" : Entry(id);
}

std::string DesktopEntryExec(const std::string& entry)
{
    std::ifstream in(entry);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("Exec=", 0) == 0)
            return l.substr(5);
    return "";
}

std::string DesktopViewerFor(const std::string& target)
{
    const QUrl url(QString::fromStdString(target));
    // A leading slash means a file, and so does a target without a scheme, such as "notes.txt".
    const bool web = !target.empty() && target[0] != '/' && !url.scheme().isEmpty();
    const std::string tipo =
        web ? "x-scheme-handler/" + url.scheme().toLower().toStdString() : DesktopFileType(target);
    const std::string entrada = DesktopDefaultEntry(tipo);
    if (!entrada.empty() && !DesktopEntryExec(entrada).empty())
        return entrada;
    return FallbackBrowser();
}
