#pragma once
// The workbook export as the graph window runs it: the progress window inside
// the window, the walk with the window messages let through before each
// graph, and the finished file handed to the desktop.
#include <functional>
#include <string>

#include "graphoutput/dialogos_excel.h"
#include "graphoutput/exportar_excel.h"

struct Exportacion_Ventana {
    TForm* Ventana = nullptr;                        // the graph window: owner and parent
    TControl *GroupBox1 = nullptr, *GroupBox2 = nullptr; // place the progress window
    bool* CancelarExcel = nullptr;                   // the window's own cancel flag
    int NodosLista = 0;                              // nodes of the choice tree: the gauge's range
    Textos_Progreso Textos;
    // Hands the saved workbook to the user (the desktop's program by default).
    std::function<bool(const std::string&)> Mostrar;
};

// The workbook's path in `carpeta`, named after the window's caption; every
// character that is not a letter, digit, '.', '-' or '_' becomes '_', so the
// caption cannot lead the file elsewhere.
std::string Fichero_Exportacion_Excel(const std::string& carpeta, const AnsiString& caption);

Resultado_Exportacion Exportar_Con_Progreso(const Exportacion_Ventana& v, Cabecera* documento,
                                            const Entorno_Excel& entorno, const std::string& fichero);
