#pragma once
// Paths of the suite's shared files, built once at start-up from the running
// program's folder. The launcher sits in the suite folder; Certavo and Trazeo in
// folders one level below it.
#include <string>

#include "common/programa.h"

struct RutasComun {
    std::string IdiomaComun;
    std::string Configuracion;
    std::string Logo;
    std::string URL;
};

// carpetaPrograma: the running program's folder (a final '/' is optional).
RutasComun Rutas_Comun(Programa programa, const std::string& carpetaPrograma);

// The four paths every program keeps until it ends.
extern std::string Fichero_IdiomaComun;
extern std::string Fichero_Configuracion;
extern std::string Fichero_Logo;
extern std::string Fichero_URL;

// Fills the four globals above.
void Construir_Rutas(Programa programa, const std::string& carpetaPrograma);

// The program's help file in the shared folder.
std::string Fichero_Ayuda(Programa programa, const std::string& carpetaPrograma);
