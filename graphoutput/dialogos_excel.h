#pragma once
// What the Excel command needs besides the export: the notice's setting, the
// choice's marks and the progress window inside the graph window.
#include <string>
#include <vector>

#include "graphdata/documento.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/gauges.h"
#include "platform/vcl/stdctrls.h"

constexpr int Maximo_Graficas_Excel = 25;

// The Excel notice is due unless [VARIOS] Recordar_Aviso is "NO".
bool Aviso_Excel_Pendiente(const std::string& ficheroConfiguracion);
void No_Volver_A_Avisar(const std::string& ficheroConfiguracion);

// One LOG node of a choice tree and its graph nodes, as the user left them.
struct Nodo_Eleccion {
    AnsiString Nombre;
    bool Seleccionado = false;
    std::vector<std::pair<AnsiString, bool>> Graficas; // name, selected
};
// Marks the chosen LOGs and graphs with `estado`: each selected LOG node names
// the next LOG of that name in the document (the search goes on from the last
// one found), each selected graph node under it the next graph of that name in
// that LOG. A graph under an unselected LOG node marks nothing. The number of
// graphs marked.
int Marcar_Eleccion(Cabecera* documento, const std::vector<Nodo_Eleccion>& nodos, std::int32_t estado);

struct Textos_Progreso {
    AnsiString Caption, Label1, Label2, BitBtn1;  // [EXCEL], line ends already removed
};

// The progress window of one export, inside the graph window. Its cancel button
// sets the flag it was given, the opening window's own; it frees itself on closing.
class TVentanaDescarga : public TForm {
public:
    TVentanaDescarga(TComponent* Owner, bool& cancelar, const Textos_Progreso& textos);
    TImage* Image1;
    TLabel *Label1, *Label2;
    TPanel* Panel1;
    TCGauge* CGauge1;
    TBitBtn* BitBtn1;

private:
    void Centrar(TLabel* l);
    bool& cancelar_;
};
