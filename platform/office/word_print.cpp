// PrintOut over LibreOffice and a print command, in the background as Word
// prints; the lock files that say a document is open in Word or LibreOffice.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "platform/office/process.h"
#include "platform/office/word_internal.h"
#include "platform/vcl/cp1252.h"

namespace fs = std::filesystem;

namespace office {

namespace {

// Guards gSettings, which is read and replaced whole; a print job works on its own copy, so a
// later change does not touch it.
std::mutex gSettingsMutex;
WordPrintSettings gSettings;

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string ToolName(const std::string& program)
{
    return fs::path(program).filename().string();
}

// Converts the saved copy to PDF and prints it; an empty message when it printed.
PrintFailure ConvertAndPrint(const WordPrintSettings& s, const fs::path& dir, const fs::path& docx)
{
    std::string log = (dir / "tools.log").string();
    // A profile inside the job's folder keeps the conversion apart from a LibreOffice the user has
    // open, and goes away with the folder.
    std::vector<std::string> convert = {s.officeProgram,
                                        "-env:UserInstallation=file://" + (dir / "profile").string(),
                                        "--headless",
                                        "--norestore",
                                        "--convert-to",
                                        "pdf",
                                        "--outdir",
                                        dir.string(),
                                        docx.string()};
    auto r = RunProcess(convert, s.convertTimeoutMs, log);
    fs::path pdf = docx;
    pdf.replace_extension(".pdf");
    std::error_code ec;
    // Exit code 0 alone does not prove that a PDF was written. For a missing file, file_size
    // returns a huge number, not 0, and sets ec, so ec is tested after it.
    if (!r.started || r.timedOut || r.exitCode != 0 || fs::file_size(pdf, ec) == 0 || ec)
        return {Trimmed(DescribeFailure("The document could not be converted for printing", r)),
                ToolReason(ToolName(s.officeProgram), r)};
    std::vector<std::string> print = s.printCommand;
    if (print.empty())
        return {"No print command is set", "No hay ninguna orden de impresión"};
    print.push_back(pdf.string());
    std::error_code ec2;
    // RunProcess appends to the log, so without this the converter's lines would show up in the
    // print command's output and could be given as its reason.
    fs::remove(log, ec2);
    r = RunProcess(print, s.printTimeoutMs, log);
    if (!r.started || r.timedOut || r.exitCode != 0)
        return {Trimmed(DescribeFailure("The document could not be printed", r)), ToolReason(ToolName(print[0]), r)};
    return {};
}

// lp without a destination of its own prints on the printing system's default one.
bool GoesToDefaultDestination(const std::vector<std::string>& print)
{
    if (print.empty() || ToolName(print[0]) != "lp")
        return false;
    // A prefix test, so both "-d office" and "-doffice" count as naming a destination.
    for (std::size_t i = 1; i < print.size(); ++i)
        if (print[i].rfind("-d", 0) == 0)
            return false;
    return true;
}

// The lpstat of the same printing system as that lp.
std::string Lpstat(const std::string& lp)
{
    return lp.find('/') == std::string::npos ? "lpstat" : (fs::path(lp).parent_path() / "lpstat").string();
}

} // namespace

AnsiString NoDefaultPrinter()
{
    const WordPrintSettings s = GetWordPrintSettings();
    if (!GoesToDefaultDestination(s.printCommand))
        return "";
    std::string dir = (fs::temp_directory_path() / "kvr-lpstat-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return "";
    // Its answer is read in its untranslated words.
    const ProcessResult r = RunProcess({Lpstat(s.printCommand[0]), "-d"}, s.queryTimeoutMs,
                                       (fs::path(dir) / "lpstat.log").string(), {"LC_ALL=C"});
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!r.started || r.timedOut || r.exitCode != 0)
        return "";
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("system default destination: ", 0) == 0)
            return "";
    // lpstat ran well but named no destination; its last line is passed on, with the tool's name
    // put in front if absent.
    return ToolReason("lpstat", r);
}

void SetWordPrintSettings(const WordPrintSettings& s)
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gSettings = s;
}

WordPrintSettings GetWordPrintSettings()
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gSettings;
}

// Joins before removing the folder, as the worker still uses the files there; destroying a
// joinable std::thread would also end the program.
WordPrintJob::~WordPrintJob()
{
    if (worker.joinable())
        worker.join();
    std::error_code ec;
    if (!dir.empty())
        fs::remove_all(dir, ec);
}

// Defined here, where WordDocumentData is complete, as its unique_ptr needs; through the job's
// destructor, destroying the document waits for a running print.
WordDocument::~WordDocument() = default;

void WordDocument::PrintOut()
{
    // One job at a time: this blocks until the previous one ends, and if that one failed its
    // EOfficePrint leaves from here and nothing new starts.
    WaitForPrinting();
    auto job = std::make_unique<WordPrintJob>();
    std::string tmpl = (fs::temp_directory_path() / "kvr-print-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw EOfficePrint("Cannot make a folder for printing",
                           "No se puede crear la carpeta de impresión: " + FromUtf8(std::strerror(errno)));
    // Set before the steps that may throw, so the job's destructor removes the folder if they do.
    job->dir = tmpl;
    std::string base = d_->fullName.empty() ? "Documento" : fs::path(d_->fullName).stem().string();
    fs::path docx = job->dir / (base + ".docx");
    // The copy shows what the document holds now, saved or not.
    d_->Flush();
    WriteFileAtomically(docx.string(), d_->pkg.ToZip());
    WordPrintSettings settings = GetWordPrintSettings();
    WordPrintJob* j = job.get();
    // The worker holds the raw pointer because job is moved below; the object itself stays put.
    // done is set last, so whoever sees it true can read error without a lock.
    j->worker = std::thread([j, settings, docx] {
        j->error = ConvertAndPrint(settings, j->dir, docx);
        j->done = true;
    });
    d_->printJob = std::move(job);
}

int WordDocument::BackgroundPrintingStatus()
{
    if (!d_->printJob)
        return 0;
    if (!d_->printJob->done)
        return 1;
    // Copied out before the job is dropped, and the job dropped before the throw, so a failure is
    // raised once and the next call returns 0.
    const PrintFailure error = d_->printJob->error;
    d_->printJob.reset();
    if (!error.message.empty())
        throw EOfficePrint(error.message, error.reason);
    return 0;
}

void WordDocument::WaitForPrinting()
{
    if (d_->printJob && d_->printJob->worker.joinable())
        d_->printJob->worker.join();
    // The worker has set done by now, so this clears the job and raises its failure, if there was
    // one.
    BackgroundPrintingStatus();
}

bool IsDocumentOpenElsewhere(const std::string& path)
{
    fs::path p(path);
    fs::path dir = p.parent_path();
    std::string name = p.filename().string();
    // For informe.docx the names tried are .~lock.informe.docx#, ~$informe.docx, ~$nforme.docx and
    // ~$forme.docx.
    std::vector<std::string> locks = {".~lock." + name + "#", "~$" + name};
    // Word shortens the owner file's name of longer documents.
    if (name.size() > 1)
        locks.push_back("~$" + name.substr(1));
    if (name.size() > 2)
        locks.push_back("~$" + name.substr(2));
    std::error_code ec;
    for (const auto& l : locks)
        if (fs::exists(dir / l, ec))
            return true;
    return false;
}

} // namespace office
