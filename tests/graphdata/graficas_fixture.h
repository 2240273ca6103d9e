#pragma once
// Small builders for graph documents in the tests.
#include <string>
#include <vector>

#include "graphdata/documento.h"

namespace gdtest {

Grafica* Nueva_Grafica(const std::string& nombre, std::uint8_t tipo = 1);
// Appends at the end of the chain and counts it in NumeroGraficas.
Grafica* Agregar_Grafica(LOG& log, Grafica* g);
LOG* Agregar_LOG(Cabecera& doc, const std::string& nombre, int estado = Estado_En_Documento);

std::vector<std::string> Nombres_LOGs(const Cabecera& doc);
std::vector<std::string> Nombres_Graficas(const LOG& log);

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
