// Handing a report to the desktop: the program xdg-mime names for the file's
// type, refused when there is none or when it is LibreOffice without its user
// interface, which would stay in the background holding a lock file.
#include "platform/office/desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "platform/win/desktop_programs.h"
#include "platform/win/sys.h"
#include "tests/office/office_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A desktop of its own: XDG folders, a PATH with the named programs, and the
// opener replaced by a recorder.
class Escritorio : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "PATH", "HOME",
                              "XDG_CURRENT_DESKTOP", "DE", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER"}) {
            const char* x = std::getenv(v);
            antes.emplace_back(v, x ? std::optional<std::string>(x) : std::nullopt);
        }
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "data/applications");
        fs::create_directories(dir / "sys/applications");
        fs::create_directories(dir / "bin");
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (dir / "sys").c_str(), 1);
        setenv("HOME", dir.path().c_str(), 1);
        setenv("PATH", ((dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        for (const char* v : {"XDG_CURRENT_DESKTOP", "DE", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER"})
            unsetenv(v);
        anterior = SetDesktopOpener([this](const std::string& f) {
            abiertos.push_back(f);
            return true;
        });
        informe = (dir / "Obra.docx").string();
        officetest::ZipFixture("template", informe);
        const officetest::ToolRun r = officetest::RunTool({"xdg-mime", "query", "filetype", informe});
        tipo = r.out.substr(0, r.out.find('\n'));
    }
    void TearDown() override
    {
        SetDesktopOpener(anterior);
        for (const auto& [v, x] : antes)
            x ? setenv(v.c_str(), x->c_str(), 1) : unsetenv(v.c_str());
    }
    void Programa(const std::string& nombre, const fs::path& donde)
    {
        fs::create_directories(donde.parent_path());
        kvrtest::WriteFile(donde, "#!/bin/sh\nexit 0\n");
        chmod(donde.c_str(), 0755);
        if (donde.parent_path() != dir / "bin")
            fs::create_symlink(donde, dir / "bin" / nombre);
    }
    // A desktop entry for a type (the report's by default), made the default.
    std::string Entrada(const std::string& id, const std::string& exec, std::string para = "")
    {
        if (para.empty())
            para = tipo;
        const fs::path e = dir / "data/applications" / id;
        kvrtest::WriteFile(e, "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\nMimeType=" + para + ";\n");
        kvrtest::WriteFile(dir / "config/mimeapps.list", "[Default Applications]\n" + para + "=" + id + "\n");
        return e.string();
    }

    kvrtest::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> antes;
    DesktopOpener anterior;
    std::vector<std::string> abiertos;
    std::string informe, tipo;
};

TEST_F(Escritorio, TheDefaultProgramOpensTheReport)
{
    ASSERT_FALSE(tipo.empty());
    Programa("visor", dir / "bin/visor");
    const std::string e = Entrada("visor.desktop", "visor %f");
    // The answer is the full path of the desktop entry, not the program's name.
    EXPECT_EQ(office::ProgramForFile(informe), e);
    EXPECT_TRUE(office::ShowToUser(informe));
    EXPECT_EQ(abiertos, (std::vector<std::string>{informe}));
}

TEST_F(Escritorio, NothingToOpenItWithStartsNothing)
{
    // No entry exists yet, so the type has no program.
    EXPECT_EQ(office::ProgramForFile(informe), "");
    EXPECT_FALSE(office::ShowToUser(informe));
    // Neither a file that is not there, nor a FIFO in its place.
    const std::string fifo = (dir / "Fifo.docx").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A working default is installed before these checks, so a refusal can come from the file
    // alone.
    Programa("visor", dir / "bin/visor");
    Entrada("visor.desktop", "visor %f");
    for (const std::string& f : {(dir / "No.docx").string(), fifo}) {
        EXPECT_EQ(office::ProgramForFile(f), "") << f;
        EXPECT_FALSE(office::ShowToUser(f)) << f;
    }
    EXPECT_TRUE(abiertos.empty());
}

TEST_F(Escritorio, LibreOfficeOpensTheReportOnlyWithItsUserInterface)
{
    ASSERT_FALSE(tipo.empty());
    const fs::path programa = dir / "lo/program";
    // PATH holds a link to soffice, whose real folder is lo/program. The library added further
    // down goes into that folder.
    Programa("soffice", programa / "soffice");
    Programa("libreoffice", dir / "bin/libreoffice");
    const std::string e = Entrada("libreoffice-writer.desktop", "libreoffice --writer %U");
    EXPECT_EQ(office::ProgramForFile(informe), "");  // the headless packages
    EXPECT_FALSE(office::ShowToUser(informe));
    EXPECT_TRUE(abiertos.empty());
    // An empty file is enough: its presence is what turns the refusal into an acceptance, with the
    // desktop entry unchanged.
    kvrtest::WriteFile(programa / "libvclplug_gtk3lo.so", "");
    EXPECT_EQ(office::ProgramForFile(informe), e);
    EXPECT_TRUE(office::ShowToUser(informe));
    EXPECT_EQ(abiertos.size(), 1u);
}

// Web pages and the help go to the desktop only when something can show them:
// otherwise xdg-open fails with no word outside a terminal.
TEST_F(Escritorio, WebPagesAndHelpNeedAProgramThatShowsThem)
{
    const std::string web = "https://www.kvr.example/";
    const std::string ayuda = (dir / "AYUDA Certavo.html").string();
    kvrtest::WriteFile(ayuda, "<html></html>");
    SetDesktopOpener(nullptr);  // the desktop's own opener

    // BROWSER set keeps xdg-open from trying the browsers it knows of.
    setenv("BROWSER", "kvr-no-such-browser", 1);
    for (const std::string& t : {web, ayuda})
        EXPECT_EQ(DesktopViewerFor(t), "") << t;
    EXPECT_FALSE(OpenURL(web.c_str()));
    EXPECT_FALSE(OpenHelpFile(ayuda));

    Programa("navegador", dir / "bin/navegador");
    setenv("BROWSER", "kvr-no-such-browser:navegador %s", 1);
    EXPECT_EQ(DesktopViewerFor(web), "navegador");
    EXPECT_EQ(DesktopViewerFor(ayuda), "navegador");

    unsetenv("BROWSER");
    Programa("x-www-browser", dir / "bin/x-www-browser");
    EXPECT_EQ(DesktopViewerFor(web), "x-www-browser");

    // The desktop's default for the address or the file's type comes first.
    setenv("BROWSER", "kvr-no-such-browser", 1);
    const std::string paginas = Entrada("paginas.desktop", "visor %u", "x-scheme-handler/https");
    EXPECT_EQ(DesktopViewerFor(web), paginas);
    EXPECT_EQ(DesktopViewerFor(ayuda), "");
    const std::string html = Entrada("html.desktop", "visor %f", "text/html");
    EXPECT_EQ(DesktopViewerFor(ayuda), html);
}

} // namespace
