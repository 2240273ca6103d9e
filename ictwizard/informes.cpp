// The window's report commands: the report outputs read its lists as texts.
#include "common/rutas.h"
#include "ictreport/datos_informe.h"
#include "ictreport/fenitel.h"
#include "ictreport/informe_word.h"
#include "ictwizard/principal.h"
#include "ictwizard/unit_medidas.h"

namespace {

// Each report command reads the window afresh with LeerVentana and hands the result to its output
// function. The two Word commands also pass the paths gathered by Rutas, whose folder falls back
// to ProgramFolder() when the owner is not the main window.
ictreport::RutasInforme Rutas(const TVentanaMedidas* v)
{
    auto* principal = dynamic_cast<TVentanaPrincipal*>(v->Owner());
    return {principal ? principal->Carpeta() : ProgramFolder(), Fichero_Configuracion, Fichero_Logo};
}

} // namespace

void TVentanaMedidas::BotonWordClick(TObject*)
{
    ictreport::GenerarInformeWord(ictreport::LeerVentana(*this), Rutas(this), SaveDialog1,
                                  dynamic_cast<TForm*>(Owner()));
}

void TVentanaMedidas::BotonImprimirClick(TObject*)
{
    ictreport::ImprimirInformeWord(ictreport::LeerVentana(*this), Rutas(this), dynamic_cast<TForm*>(Owner()));
}

void TVentanaMedidas::BotonFenitelClick(TObject*)
{
    ictreport::ExportarFenitel(ictreport::LeerVentana(*this), SaveDialog2);
}
