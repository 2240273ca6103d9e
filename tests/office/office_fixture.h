#pragma once
// Helpers of the office tests: templates zipped from the fixture folders, the
// independent readers (python-docx, openpyxl) and LibreOffice as a renderer.
#include <filesystem>
#include <string>
#include <vector>

#include <QJsonDocument>
#include <pugixml.hpp>

namespace officetest {

// A .docx or .xlsx made from a folder of parts under tests/fixtures/office.
void ZipFixture(const std::string& folder, const std::filesystem::path& target);

struct ToolRun {
    bool started = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};
ToolRun RunTool(const std::vector<std::string>& argv, int timeoutMs = 60000);

// Runs tests/office/<script> with Debian's python on the file; its stdout is JSON.
// Empty when the reader is missing (the caller skips).
bool HasPythonModule(const std::string& module);
QJsonDocument ReadWithPython(const std::string& script, const std::filesystem::path& file);

// LibreOffice converts the file to PDF in OutputDir("office") and renders page 1
// to PNG beside it; returns the PDF path, or empty when soffice is missing.
bool HasSoffice();
std::filesystem::path ConvertToPdf(const std::filesystem::path& file, std::string* error);
std::string PdfText(const std::filesystem::path& pdf);

// The XML of one part of a package, for checks the readers do not make.
std::string PartXml(const std::filesystem::path& package, const std::string& part);
void LoadPart(pugi::xml_document& doc, const std::filesystem::path& package, const std::string& part);

} // namespace officetest
