// The information panel beside the plot.
#include <cmath>

#include "graphviewer/childwin.h"

// Fills the panel from DatosMostrados and hides what the measurement type m does not use.
// DatosMostrados must already belong to GraficaActual, as both are read together here.
void TMDIChild::InfoAdicional()
{
    if (!GraficaActual)
        return;
    const DatosGrafica& D = DatosMostrados;
    const Textos_Hija& x = Textos_Ventana_Hija;
    const int m = GraficaActual->Captura.TipoMedida;
    Label_Banda->Caption = D.Satelite == 0 ? x.Terrestre : x.Satelite;
    Label1->Caption = x.TextosFijos[1] + ":";
    Label2->Caption = x.TextosFijos[2] + ":";
    Label_FC->Caption = D.TextoFrecuencia + " MHz";
    const char* p = D.Satelite == 1 ? "0.0" : "0.00";
    Label_FI->Caption = FormatFloat(p, D.FrecuenciaInicial) + " MHz";
    Label_FF->Caption = FormatFloat(p, D.FrecuenciaFinal) + " MHz";
    Label_Span->Caption = D.TextoSpan;
    Label_RBW->Caption = D.TextoRBW;

    // A graph without a hold trace hides the three hold controls. With one, the "sin" view keeps
    // the button, unchecked, beside the text ver_hold, but hides the level.
    if (GraficaActual->TrazaHold) {
        Label2->Visible = true;
        Label_NivelHold->Visible = true;
        RadioButton1->Visible = true;
        if (GraficaActual->Vista == "sin") {
            Label2->Caption = x.ver_hold;
            RadioButton1->Checked = false;
            Label_NivelHold->Visible = false;
        } else {
            Label2->Caption = x.TextosFijos[2] + ":";
            RadioButton1->Checked = true;
            Label_NivelHold->Visible = true;
        }
    } else {
        Label2->Visible = false;
        Label_NivelHold->Visible = false;
        RadioButton1->Visible = false;
    }

    // The distance between two levels, without sign, plus the unit's offset: Valor[0] 60, Valor[2]
    // 12.5 and offset 0 give "47.50" and the unit.
    const AnsiString lf =
        FormatFloat("0.00", std::fabs(D.Valor[0] - D.Valor[2]) + D.OffsetUnidad) + " " + D.TextoUnidad;
    // Type 7 is in both groups, so it shows the auxiliary frequency and the bandwidth together.
    const bool auxiliar = m == 2 || m == 4 || m == 7;
    const bool ancho = m == 5 || m == 6 || m == 7;
    GroupBox6->Visible = auxiliar;
    if (auxiliar) {
        Label10->Caption = m == 2 ? x.FrecVA : x.FrecCN;
        Label11->Caption = m == 2 ? x.NivelVA : x.NivelCN;
        Label_FAux->Caption = D.TextoValor[1] + " MHz";
        Label_NivelFAux->Caption = lf;
    }
    Label9->Visible = ancho;
    Label_BW->Visible = ancho;
    if (ancho)
        Label_BW->Caption = D.TextoValor[0];
    GroupBox4->Visible = m <= 7;
    GroupBox5->Visible = m <= 7;
}
