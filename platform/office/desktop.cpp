/*
 * Finds out whether the desktop has a program able to show a finished document, and opens the
 * document there. ProgramForFile goes from the path to the file type, its default desktop entry
 * and that entry's command line, giving an empty string at whichever step fails. ShowToUser starts
 * the opener only after that answer.
 */
#include "platform/office/desktop.h"

#include <filesystem>

#include <QStandardPaths>
#include <QString>

#include "platform/win/desktop_programs.h"
#include "platform/win/sys.h"

namespace fs = std::filesystem;

namespace office {

namespace {

bool Runs_LibreOffice(const std::string& exec)
{
    // The command ends at the first blank and loses its folder: "/usr/bin/libreoffice --calc %U"
    // gives "libreoffice". Names with a suffix match too.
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
    // Resolving links leads from the `soffice` on the search path to the real program folder,
    // where the plug-ins lie.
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
    const std::string entrada = DesktopDefaultEntry(DesktopFileType(absoluta.string()));
    if (entrada.empty())
        return "";
    const std::string exec = DesktopEntryExec(entrada);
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
