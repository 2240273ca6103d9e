/*
 * Packs fixture folders into zip packages and inspects office files through external programs or
 * by reading their zip parts directly. RunTool is the base of the Python, soffice and PDF helpers,
 * which judge a run by its exit code or take its output as it comes. PartXml and LoadPart start no
 * process and go through libzip and pugixml.
 */
#include "office_fixture.h"

#include <QProcess>
#include <QStringList>

#include <zip.h>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace officetest {

void ZipFixture(const std::string& folder, const fs::path& target)
{
    fs::path root = fs::path(KVR_SOURCE_DIR) / "tests/fixtures/office" / folder;
    int err = 0;
    zip_t* za = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        throw std::runtime_error("cannot create " + target.string());
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::string name = fs::relative(e.path(), root).generic_string();
        zip_source_t* s = zip_source_file(za, e.path().c_str(), 0, -1);
        zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    }
    // libzip reads the added source files only while closing, so the folder must stay in place
    // until here, and read or write failures surface here.
    if (zip_close(za) != 0)
        throw std::runtime_error("cannot write " + target.string());
}

// argv[0] is the program, so argv must not be empty. A program that never starts, crashes or times
// out leaves exitCode at -1, so a test for 0 covers them all.
ToolRun RunTool(const std::vector<std::string>& argv, int timeoutMs)
{
    ToolRun r;
    QProcess p;
    QStringList args;
    for (std::size_t i = 1; i < argv.size(); ++i)
        args << QString::fromStdString(argv[i]);
    p.start(QString::fromStdString(argv[0]), args);
    if (!p.waitForStarted(10000))
        return r;
    r.started = true;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

bool HasPythonModule(const std::string& module)
{
    return RunTool({"/usr/bin/python3", "-c", "import " + module}).exitCode == 0;
}

QJsonDocument ReadWithPython(const std::string& script, const fs::path& file)
{
    fs::path py = fs::path(KVR_SOURCE_DIR) / "tests/office" / script;
    auto r = RunTool({"/usr/bin/python3", py.string(), file.string()});
    if (r.exitCode != 0)
        throw std::runtime_error(script + " failed: " + r.err);
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
}

bool HasSoffice() { return kvrtest::OnPath("soffice"); }

fs::path ConvertToPdf(const fs::path& file, std::string* error)
{
    fs::path out = kvrtest::OutputDir("office");
    // The process id gives each test process its own profile; soffice runs sharing one would hand
    // the job to the instance already open.
    fs::path profile = fs::temp_directory_path() / ("kvr-office-test-lo-" + std::to_string(::getpid()));
    auto r = RunTool({"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless", "--norestore",
                      "--convert-to", "pdf", "--outdir", out.string(), file.string()},
                     50000);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing over the conversion result.
    fs::remove_all(profile, ec);
    fs::path pdf = out / file.filename();
    pdf.replace_extension(".pdf");
    if (r.exitCode != 0 || !fs::exists(pdf)) {
        if (error)
            *error = "soffice: " + r.out + r.err;
        return {};
    }
    fs::path png = pdf;
    // With -singlefile pdftoppm appends .png itself, so Informe.pdf is passed as Informe and
    // becomes Informe.png. Its result is ignored: the PDF path is returned either way.
    png.replace_extension("");
    if (!kvrtest::ToolMissing(kvrtest::OnPath("pdftoppm"), "pdftoppm"))
        RunTool({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf.string(), png.string()});
    return pdf;
}

std::string PdfText(const fs::path& pdf) { return RunTool({"pdftotext", "-layout", pdf.string(), "-"}).out; }

// An unreadable package and an absent part both give an empty string.
std::string PartXml(const fs::path& package, const std::string& part)
{
    int err = 0;
    zip_t* za = zip_open(package.c_str(), ZIP_RDONLY, &err);
    if (!za)
        return {};
    std::string data;
    zip_stat_t st;
    if (zip_stat(za, part.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(za, part.c_str(), 0);
        data.resize(st.size);
        if (f) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(za);
    return data;
}

void LoadPart(pugi::xml_document& doc, const fs::path& package, const std::string& part)
{
    // Parsing replaces what doc held; an absent part leaves it without nodes instead of raising.
    doc.load_string(PartXml(package, part).c_str());
}

} // namespace officetest
