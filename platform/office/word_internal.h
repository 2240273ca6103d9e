#pragma once
// What a WordDocument holds; shared by the files of the Word layer only.
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <pugixml.hpp>

#include "platform/office/package.h"
#include "platform/office/word.h"

namespace office {

// A PrintOut running in the background: conversion, then the print command.
// A print job that failed: the developer's message and the user's reason line.
struct PrintFailure {
    std::string message;
    AnsiString reason;
};

struct WordPrintJob {
    std::thread worker;
    std::atomic<bool> done{false};
    PrintFailure error;
    std::filesystem::path dir; // removed with the job
    ~WordPrintJob();
};

struct WordDocumentData {
    Package pkg;
    std::string mainPart;   // "word/document.xml" in the usual package
    std::string fullName;   // empty until SaveAs
    // Parsed XML parts, written back into pkg on a save.
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml;
    std::unique_ptr<WordPrintJob> printJob;

    pugi::xml_document& Xml(const std::string& part);
    pugi::xml_document& Rels(const std::string& part); // created empty when missing
    pugi::xml_node Body();
    // The part of the first section's header or footer of the given type.
    std::string StoryPart(WordStory story);
    void Flush();  // parsed parts back into the package
};

// Word paragraphs and runs.
void SetParagraphText(pugi::xml_node p, pugi::xml_node rPr, const std::string& utf8);
void ClearCell(pugi::xml_node tc);

} // namespace office
