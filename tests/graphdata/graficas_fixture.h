#pragma once
// Small builders for graph documents in the tests.
#include <ostream>
#include <string>
#include <vector>

#include "graphdata/documento.h"

// Readable AnsiString values in failure messages.
inline void PrintTo(const AnsiString& s, std::ostream* os) { *os << '"' << s.str() << '"'; }

namespace gdtest {

Grafica* Nueva_Grafica(const std::string& nombre, std::uint8_t tipo = 1);
// Appends at the end of the chain and counts it in NumeroGraficas.
Grafica* Agregar_Grafica(LOG& log, Grafica* g);
LOG* Agregar_LOG(Cabecera& doc, const std::string& nombre, int estado = Estado_En_Documento);

std::vector<std::string> Nombres_LOGs(const Cabecera& doc);
std::vector<std::string> Nombres_Graficas(const LOG& log);

// A document with what a file must carry: unsorted LOGs, CP1252 names, both
// forms of an empty description line, hold and no hold, an SCR capture,
// graphs tuned by frequency and by channel.
Cabecera* Documento_Muestra();

// A file's lines decoded (without their line feeds), and lines encoded back.
std::vector<std::string> Lineas_Fichero(const std::string& bytes);
std::string Fichero_De_Lineas(const std::vector<std::string>& lineas);

// Owns a document for a test.
struct Documento {
    Cabecera* doc = new Cabecera;
    Documento() = default;
    explicit Documento(Cabecera* d) : doc(d) {}
    ~Documento() { Liberar_Documento(doc); }
    Documento(const Documento&) = delete;
    Documento& operator=(const Documento&) = delete;
    Cabecera* operator->() const { return doc; }
    Cabecera& operator*() const { return *doc; }
};

} // namespace gdtest
