// The office tests' helpers (zip, python readers, LibreOffice), shared as they are.
#include "tests/office/office_fixture.cpp"
