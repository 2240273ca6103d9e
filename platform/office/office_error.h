#pragma once
// Errors of the Word and Excel layers. Every refusal the automation server would
// have raised is one of these, so the callers' handlers see a typed failure.
#include "platform/vcl/sysutils.h"

namespace office {

class EOfficeError : public Exception {
public:
    using Exception::Exception;
};

// A table, row, cell, story, sheet or series the document does not have.
class EOfficeMissing : public EOfficeError {
public:
    using EOfficeError::EOfficeError;
};

// A package that cannot be read, or a save that failed (the target is untouched).
class EOfficeFile : public EOfficeError {
public:
    using EOfficeError::EOfficeError;
};

// A value the object model refuses (a sheet name, a range, a picture).
class EOfficeValue : public EOfficeError {
public:
    using EOfficeError::EOfficeError;
};

// The print path: conversion or print command failed or timed out. Reason() is
// one line for the user with the printing system's own words.
class EOfficePrint : public EOfficeError {
public:
    using EOfficeError::EOfficeError;
    EOfficePrint(const AnsiString& message, const AnsiString& reason) : EOfficeError(message), reason_(reason) {}
    const AnsiString& Reason() const { return reason_; }

private:
    AnsiString reason_;
};

} // namespace office
