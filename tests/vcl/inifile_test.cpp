#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/inifile.h"
#include "tests/support/foreign_targets.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

using kvrtest::ReadFile;
using kvrtest::TempDir;
using kvrtest::U8;
using kvrtest::WriteFile;

namespace {

// A settings file as a user's editor may leave it: odd case, blanks, quotes, a
// section given twice, a header with blanks inside the brackets.
const char* kSettings =
    "; suite settings\r\n"
    "[VARIOS]\r\n"
    "Puerto = COM3 \r\n"
    "PrimeraVez=SI\r\n"
    "Vacio=\r\n"
    "Comillas=\"  dentro  \"\r\n"
    "Simples='x'\r\n"
    "Sola=\"\r\n"
    "\r\n"
    "[ datos empresa ]\r\n"
    "Linea1=Antenas S.L.\r\n"
    "linea2 =\tCalle Mayor 1\t\r\n"
    "[VARIOS]\r\n"
    "Puerto=COM9\r\n"
    "Otra=1\r\n";

TEST(IniFile, ReadsAsWindowsProfiles)
{
    TempDir dir;
    WriteFile(dir / "c.ini", kSettings);
    TIniFile ini((dir / "c.ini").string());
    struct Case { const char* section; const char* key; const char* want; };
    const Case cases[] = {
        {"VARIOS", "Puerto", "COM3"},             // value trimmed
        {"varios", "PUERTO", "COM3"},             // section and key case-blind
        {"VARIOS", "Vacio", ""},                  // present but empty: not the default
        {"VARIOS", "Comillas", "  dentro  "},     // enclosing quotes dropped, inside kept
        {"VARIOS", "Simples", "x"},
        {"VARIOS", "Sola", "\""},                 // a lone quote is text
        {"DATOS EMPRESA", "Linea1", "Antenas S.L."},
        {"Datos Empresa", "LINEA2", "Calle Mayor 1"},
        {"VARIOS", "Otra", "def"},                // only the first section of a name counts
        {"VARIOS", "Linea1", "def"},              // keys of other sections are not seen
        {"NADA", "Puerto", "def"},
        {"VARIOS", "; suite settings", "def"},
    };
    // "def" stands for "not found", so a row that wants an empty string proves the key was found
    // with no value.
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.want) << c.section << "/" << c.key;
}

TEST(IniFile, MissingFileGivesTheDefaultAndIsNotCreatedByReading)
{
    TempDir dir;
    TIniFile ini((dir / "none.ini").string());
    EXPECT_EQ(ini.ReadString("VARIOS", "Puerto", "COM2"), "COM2");
    // Opening and reading must leave no trace; only a write may create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST(IniFile, WriteChangesOnlyItsLine)
{
    TempDir dir;
    WriteFile(dir / "c.ini", kSettings);
    TIniFile ini((dir / "c.ini").string());
    ini.WriteString("varios", "puerto", "COM12");
    std::string want = kSettings;
    // Replaces the 14 characters of "Puerto = COM3 ", trailing blank included. The line is
    // rewritten without blanks but with the file's spelling of the key, not the caller's "puerto".
    // Only the first VARIOS section changes; the later Puerto=COM9 stays.
    want.replace(want.find("Puerto = COM3 "), 14, "Puerto=COM12");
    EXPECT_EQ(ReadFile(dir / "c.ini"), want);
    EXPECT_EQ(ini.ReadString("VARIOS", "Puerto", ""), "COM12");
}

TEST(IniFile, WriteAddsKeysAndSectionsKeepingTheRest)
{
    TempDir dir;
    WriteFile(dir / "c.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2");  // last line unterminated
    TIniFile ini((dir / "c.ini").string());
    ini.WriteString("a", "z", "3");   // at the end of its section, before the blank line
    // The last line has no line end, so one must be added before the new key, or the result would
    // read "y=2w=4".
    ini.WriteString("B", "w", "4");
    // A section that doesn't exist yet goes at the end of the file, header first.
    ini.WriteString("RUTAS", "Ruta_Abrir", "/home/u/Samples");
    EXPECT_EQ(ReadFile(dir / "c.ini"),
              "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n[RUTAS]\r\nRuta_Abrir=/home/u/Samples\r\n");
}

TEST(IniFile, WriteCreatesAMissingFileInCp1252)
{
    TempDir dir;
    TIniFile ini((dir / "Configuracion.ini").string());
    ini.WriteString("DATOS EMPRESA", "Linea1", FromUtf8(U8(u8"Instalación Peña")));
    // The literal is split after \xF1 because the "a" that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(ReadFile(dir / "Configuracion.ini"), "[DATOS EMPRESA]\r\nLinea1=Instalaci\xF3n Pe\xF1" "a\r\n");
}

TEST(IniFile, LineFeedsKeepTheirStyle)
{
    TempDir dir;
    WriteFile(dir / "c.ini", "[A]\nx=1\n");
    TIniFile ini((dir / "c.ini").string());
    ini.WriteString("A", "y", "2");
    // The new line ends in a bare LF like the lines already there, so the file doesn't end up with
    // mixed line ends.
    EXPECT_EQ(ReadFile(dir / "c.ini"), "[A]\nx=1\ny=2\n");
}

TEST(IniFile, Utf8AndCp1252FilesReadAlikeAndKeepTheirEncoding)
{
    // The one CP1252 value that all three files must give back, however they store it.
    const std::string cp = FromUtf8(U8(u8"Configuración ¿Sí? €")).str();
    struct Case { const char* name; std::string bytes; std::string writtenValue; };
    const Case cases[] = {
        {"cp1252", "[IDIOMA]\r\nTexto=" + cp + "\r\n", "\xF1"},
        {"utf8", U8(u8"[IDIOMA]\r\nTexto=Configuración ¿Sí? €\r\n"), U8(u8"ñ")},
        {"utf8 with mark", U8(u8"\uFEFF[IDIOMA]\r\nTexto=Configuración ¿Sí? €\r\n"), U8(u8"ñ")},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "i.ini", c.bytes);
        TIniFile ini((dir / "i.ini").string());
        EXPECT_EQ(ini.ReadString("idioma", "texto", ""), cp) << c.name;
        ini.WriteString("IDIOMA", "Nuevo", "\xF1");  // CP1252 in, the file's own encoding out
        // Comparing whole files shows that the old bytes, the leading mark included, are untouched
        // and only the new line is added: "ñ" as one byte in the CP1252 file, as two in the UTF-8
        // ones.
        EXPECT_EQ(ReadFile(dir / "i.ini"), c.bytes + "Nuevo=" + c.writtenValue + "\r\n") << c.name;
    }
}

TEST(IniFile, KeysAreCaseBlindOverTheCp1252Letters)
{
    TempDir dir;
    WriteFile(dir / "c.ini", "[CONFIGURACIÓN]\r\nAÑO=2024\r\n");
    TIniFile ini((dir / "c.ini").string());
    // Ó/ó and Ñ/ñ lie outside ASCII, so folding only A to Z would miss both the section and the
    // key and return the empty default.
    EXPECT_EQ(ini.ReadString("configuración", "año", ""), "2024");
}

TEST(IniFile, ALineBreakInAValueCannotPlantAnotherKey)
{
    TempDir dir;
    TIniFile ini((dir / "c.ini").string());
    ini.WriteString("DATOS EMPRESA", "Linea1", "uno\r\n[VARIOS]\r\nPuerto=COM7");
    // Had the break been written as it is, the file would now hold a real VARIOS section and this
    // would read COM7.
    EXPECT_EQ(ini.ReadString("VARIOS", "Puerto", "none"), "none");
    // CR and LF each turn into one blank, hence the two blanks at each former break.
    EXPECT_EQ(ini.ReadString("DATOS EMPRESA", "Linea1", ""), "uno  [VARIOS]  Puerto=COM7");
}

TEST(IniFile, AFailedWriteRaisesNamingTheFileAndKeepsTheOldOne)
{
    TempDir dir;
    const std::string inMissingFolder = (dir / "no" / "c.ini").string();
    // The inner catch checks that the message names the path, then rethrows so that EXPECT_THROW
    // still sees the exception's type.
    EXPECT_THROW(
        {
            try {
                TIniFile(inMissingFolder).WriteString("A", "x", "1");
            } catch (const EIniFileException& e) {
                EXPECT_NE(e.Message.str().find(inMissingFolder), std::string::npos) << e.Message.c_str();
                throw;
            }
        },
        EIniFileException);

    // The name is taken by a folder: nothing can be renamed over it.
    std::filesystem::create_directory(dir / "busy.ini");
    EXPECT_THROW(TIniFile((dir / "busy.ini").string()).WriteString("A", "x", "1"), EIniFileException);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.ini"));
}

TEST(IniFile, WriteKeepsTheFilesModeAndWritesThroughALink)
{
    TempDir dir;
    WriteFile(dir / "real.ini", "[A]\r\nx=1\r\n");
    std::filesystem::permissions(dir / "real.ini", std::filesystem::perms(0600));
    // The target is relative, so it resolves against the link's own folder.
    std::filesystem::create_symlink("real.ini", dir / "link.ini");
    // Replacing the file by a new one under the link's name would turn the link into a plain file
    // and could lose the 0600 mode; the checks below cover both.
    TIniFile((dir / "link.ini").string()).WriteString("A", "x", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadFile(dir / "real.ini"), "[A]\r\nx=2\r\n");
    EXPECT_EQ(std::filesystem::status(dir / "real.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
}

TEST(IniFile, CpPathsAreConvertedToNativeNames)
{
    TempDir dir;
    std::filesystem::create_directory(dir / U8(u8"Configuración"));
    // The folder on disk has a UTF-8 name while the program holds the path in CP1252. Unless the
    // path is converted back, the write looks for a folder that isn't there.
    AnsiString cpPath = FromUtf8((dir / U8(u8"Configuración") / "c.ini").string());
    TIniFile(cpPath).WriteString("A", "x", "1");
    EXPECT_TRUE(std::filesystem::exists(dir / U8(u8"Configuración") / "c.ini"));
}

TEST(IniFile, ADefaultLosesItsTrailingBlanksAsTheProfileCallCutsThem)
{
    TempDir dir;
    // The file never exists, so every read returns the default and only its trimming is tested:
    // trailing blanks go, leading blanks and tabs stay.
    const TIniFile ini((dir / "c.ini").string());
    struct Case { const char* def; const char* got; };
    const Case cases[] = {{" ", ""}, {"SI  ", "SI"}, {"  a b ", "  a b"}, {"x\t", "x\t"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString("A", "x", c.def), c.got) << '"' << c.def << '"';
}

TEST(IniFile, TheFiveBytesTheCodePageLeavesOpenSurviveAUtf8File)
{
    // CP1252 assigns no character to these five bytes, so a strict conversion would reject or
    // replace them.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        TempDir dir;
        WriteFile(dir / "c.ini", U8(u8"[A]\r\nx=Peña\r\n"));
        TIniFile ini((dir / "c.ini").string());
        const std::string value = std::string("a") + char(b) + "z";
        ini.WriteString("A", "y", value);
        EXPECT_EQ(ini.ReadString("A", "y", ""), value) << int(b);
        // Each byte is stored as the code point of the same number, which UTF-8 writes as C2 and
        // then the byte: 0x81 becomes C2 81.
        EXPECT_EQ(ReadFile(dir / "c.ini"), U8(u8"[A]\r\nx=Peña\r\ny=a") + char(0xC2) + char(b) + "z\r\n") << int(b);
    }
}

// The only non-ASCII bytes of a CP1252 file replaced by bytes that happen to form
// UTF-8 ("\xC3\xB1" is "ñ" in UTF-8): every value still reads as written.
TEST(IniFile, ACp1252FileNeverComesToReadAsAnotherEncoding)
{
    struct Case { const char* name; std::string before; };
    const Case cases[] = {
        {"cp1252", "[A]\r\nx=Pe\xF1" "a\r\nz=1\r\n"},
        {"ascii", "[A]\r\nx=Pena\r\nz=1\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteFile(dir / "c.ini", c.before);
        // In the first row this replaces the file's only non-ASCII byte with a pair that is valid
        // UTF-8. If the encoding were guessed from the bytes alone, the next read would take the
        // pair for a single "ñ".
        TIniFile((dir / "c.ini").string()).WriteString("A", "x", "\xC3\xB1");
        const TIniFile again((dir / "c.ini").string());
        EXPECT_EQ(again.ReadString("A", "x", ""), "\xC3\xB1") << c.name;
        EXPECT_EQ(again.ReadString("A", "z", ""), "1") << c.name;
        TIniFile((dir / "c.ini").string()).WriteString("A", "w", "\xF1");
        // The same reader is used again after another object wrote to the file, so it must see the
        // new content as well as keep the old value intact.
        EXPECT_EQ(again.ReadString("A", "x", ""), "\xC3\xB1") << c.name;
        EXPECT_EQ(again.ReadString("A", "w", ""), "\xF1") << c.name;
    }
}

// A disk with no room (the file may not grow past 10 bytes): the write raises,
// the old file is whole and no temporary is left beside it.
TEST(IniFile, AFullDiskRaisesAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string old = "[VARIOS]\r\nPuerto=COM3\r\nRuta=/home/u\r\n";
    WriteFile(dir / "Configuracion.ini", old);
    const auto before = kvrtest::Names(dir.path());
    const std::string path = (dir / "Configuracion.ini").string();
    const int code = kvrtest::RunWithFileLimit(10, [&] {
        try {
            TIniFile(path).WriteString("VARIOS", "Puerto", "COM4");
        } catch (const EIniFileException& e) {
            return e.Message.Pos("Configuracion.ini") > 0 ? 7 : 8;
        }
        return 0;
    });
    EXPECT_EQ(code, 7) << "0: reported success, 8: the message names no file";
    EXPECT_EQ(ReadFile(dir / "Configuracion.ini"), old);
    EXPECT_EQ(kvrtest::Names(dir.path()), before);
}

// What is not a file (a FIFO, a device) reads as missing at once and is never
// replaced by a write.
TEST(IniFile, AFifoOrADeviceInPlaceOfTheFileNeitherBlocksNorIsReplaced)
{
    TempDir dir;
    const std::string fifo = (dir / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        // A plain open for reading would wait on a FIFO that has no writer, and reading /dev/zero
        // to its end would never finish; both must give the default instead.
        EXPECT_EQ(TIniFile(path).ReadString("A", "x", "def"), "def") << path;
        // The write is tried on the FIFO alone, which lives in the test's own folder; the system's
        // device is only read.
        if (path == fifo)
            EXPECT_THROW(TIniFile(path).WriteString("A", "x", "1"), EIniFileException);
    }
    struct stat st {};
    // lstat looks at the name itself without opening it, so the check can't block on the FIFO.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Two programs writing at once, each write a key of its own: with the lock, no
// write is undone by the other program's rewrite of the file. Whatever stands
// beside the file under the name "<file>.lock" (a planted or dangling link,
// another user's file) plays no part.
void WriteAtOnceAndCount(const std::function<void(const std::string& path)>& plant, int kWrites)
{
    // On a memory file system when there is one: the point is the lock, not the disk.
    TempDir scratch;
    std::filesystem::path folder = scratch.path();
    std::string shm = "/dev/shm/kvrtest-XXXXXX";
    const bool inMemory = std::filesystem::is_directory("/dev/shm") && mkdtemp(shm.data());
    if (inMemory)
        folder = shm;
    const std::string path = (folder / "Configuracion.ini").string();
    WriteFile(path, "[VARIOS]\r\nPuerto=COM3\r\n");
    plant(path);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        pid_t pid = fork();
        if (pid == 0) {
            int code = 0;
            try {
                for (int i = 0; i < kWrites; ++i)
                    TIniFile(path).WriteString(who ? "B" : "A", "k" + IntToStr(i), IntToStr(i));
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const TIniFile ini(path);
    int undone = 0;
    for (const char* section : {"A", "B"})
        for (int k = 0; k < kWrites; ++k)
            undone += ini.ReadString(section, "k" + IntToStr(k), "") != IntToStr(k);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(ini.ReadString("VARIOS", "Puerto", ""), "COM3");
    if (inMemory)
        std::filesystem::remove_all(shm);
}

TEST(IniFile, TwoProgramsWritingAtOnceLoseNothing)
{
    WriteAtOnceAndCount([](const std::string&) {}, 2000);
}

TEST(IniFile, WhatOthersPutBesideTheFileNeverLetsAWriteGoUnlocked)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> plant;
    };
    std::vector<Case> cases = {
        {"a planted link", [](const std::string& p) { std::filesystem::create_symlink(p + ".elsewhere", p + ".lock"); }},
        {"a dangling link", [](const std::string& p) { std::filesystem::create_symlink("/nonexistent/x", p + ".lock"); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p + ".lock"); }},
    };
    if (geteuid() == 0)
        cases.push_back({"another user's private file", [](const std::string& p) {
                             WriteFile(p + ".lock", "");
                             chmod((p + ".lock").c_str(), 0600);
                             chown((p + ".lock").c_str(), kvrtest::kOtherUser, kvrtest::kOtherUser);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAtOnceAndCount(c.plant, 500);
    }
}

// Settings on a shared workstation: every target the writer refuses raises
// with the file's name and stays as it was, for the administrator too.
TEST(IniFile, TargetsThatAreSomeoneElsesAreRefused)
{
    kvrtest::ExpectForeignTargetsRefused("Configuracion.ini", [](const std::string& path) {
        try {
            TIniFile(path).WriteString("VARIOS", "Puerto", "COM4");
        } catch (const EIniFileException& e) {
            return e.Message.Pos("Configuracion.ini") > 0 ? 7 : 8;
        }
        return 0;
    });
}

// The files of the user's runtime folder, where the settings locks are.
std::set<std::string> RuntimeNames()
{
    const std::filesystem::path folder = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/kvr";
    return std::filesystem::is_directory(folder) ? kvrtest::Names(folder) : std::set<std::string>{};
}

// A process (as uid, 0: as the caller) that holds a flock on a file until released.
class LockHolder {
public:
    LockHolder(const std::string& file, uid_t uid)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            if (uid != 0 && (setgid(uid) != 0 || setuid(uid) != 0))
                _exit(1);
            const int fd = open(file.c_str(), O_RDONLY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0)
                _exit(1);
            (void)!write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        holds_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool Holds() const { return holds_; }
    void Release()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

// Another user who holds "<file>.lock" beside a shared settings file (the place
// such a lock once was) cannot hold up a write: the lock is the user's own.
TEST(IniFile, AnotherUsersLockBesideTheFileFreezesNothing)
{
    if (kvrtest::ToolMissing(geteuid() == 0, "root (to switch to other user ids)"))
        GTEST_SKIP() << "needs root";
    TempDir dir;
    chmod(dir.path().c_str(), 01777);
    const std::string path = (dir / "Configuracion.ini").string();
    WriteFile(path, "[VARIOS]\r\nPuerto=COM3\r\n");
    WriteFile(path + ".lock", "");
    chown((path + ".lock").c_str(), kvrtest::kOtherUser, kvrtest::kOtherUser);
    LockHolder holder(path + ".lock", kvrtest::kOtherUser);
    ASSERT_TRUE(holder.Holds());
    // In a child with a deadline, so that a write that waits for ever fails the test.
    const int code = kvrtest::RunAs(0, [&] {
        alarm(10);
        TIniFile(path).WriteString("VARIOS", "Puerto", "COM4");
        return 0;
    });
    holder.Release();
    EXPECT_EQ(code, 0) << "-1: still waiting after 10 s";
    EXPECT_EQ(TIniFile(path).ReadString("VARIOS", "Puerto", ""), "COM4");
}

// A write that cannot have the lock within its wait (another program of the
// user holds it and does not let go) fails naming the file, and writes nothing.
TEST(IniFile, ALockHeldTooLongFailsTheWriteAndWritesNothing)
{
    TempDir dir;
    const std::string path = (dir / "Configuracion.ini").string();
    const std::set<std::string> others = RuntimeNames();
    TIniFile(path).WriteString("VARIOS", "Puerto", "COM3");
    std::set<std::string> locks = RuntimeNames();
    for (const std::string& name : others)
        locks.erase(name);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(kvrtest::Names(dir.path()), std::set<std::string>{"Configuracion.ini"}) << "nothing beside the file";
    const std::string lock = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/kvr/" + *locks.begin();
    LockHolder holder(lock, 0);
    ASSERT_TRUE(holder.Holds());
    const int oldWait = SetIniLockWaitMs(200);
    try {
        TIniFile(path).WriteString("VARIOS", "Puerto", "COM4");
        ADD_FAILURE() << "written without the lock";
    } catch (const EIniFileException& e) {
        EXPECT_GT(e.Message.Pos("Configuracion.ini"), 0) << e.Message.c_str();
    }
    SetIniLockWaitMs(oldWait);
    holder.Release();
    EXPECT_EQ(TIniFile(path).ReadString("VARIOS", "Puerto", ""), "COM3");
    TIniFile(path).WriteString("VARIOS", "Puerto", "COM4");
    EXPECT_EQ(TIniFile(path).ReadString("VARIOS", "Puerto", ""), "COM4");
}

// A path the writer refuses gets no lock file, beside it or anywhere.
TEST(IniFile, ARefusedPathGetsNoLockFile)
{
    TempDir dir;
    WriteFile(dir / "ro.ini", "[A]\r\nx=1\r\n");
    chmod((dir / "ro.ini").c_str(), 0444);
    const bool hadDevLock = std::filesystem::exists("/dev/null.lock");
    const std::set<std::string> before = RuntimeNames();
    for (const std::string& path : {std::string("/dev/null"), (dir / "ro.ini").string()}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(TIniFile(path).WriteString("A", "x", "2"), EIniFileException);
    }
    EXPECT_EQ(std::filesystem::exists("/dev/null.lock"), hadDevLock);
    EXPECT_EQ(kvrtest::Names(dir.path()), std::set<std::string>{"ro.ini"});
    EXPECT_EQ(RuntimeNames(), before);
    EXPECT_EQ(ReadFile(dir / "ro.ini"), "[A]\r\nx=1\r\n");
}

} // namespace
