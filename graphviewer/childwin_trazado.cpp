// The trace plot, its labels and symbols, the marker drag and the hold switch.
#include <cmath>

#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"
#include "graphviewer/trazado.h"

// True only if a hold trace exists and the view is "con"; the views "sin" and "SCR" both give
// false. Pintar and Muestra_Vista share this test, so the symbols follow the trace that is drawn.
bool TMDIChild::Hold_Visible() const
{
    return GraficaActual && GraficaActual->TrazaHold && GraficaActual->Vista == "con";
}

// Gives the sample at k from the hold trace when it is visible, otherwise from the captured one.
// No graph, or an index outside the trace, gives 0 instead of reading past the array.
std::uint8_t TMDIChild::Muestra_Vista(int k) const
{
    if (!GraficaActual || k < 0 || k >= Puntos_Traza)
        return 0;
    return Hold_Visible() ? GraficaActual->TrazaHold[k] : GraficaActual->Captura.Traza[k];
}

void TMDIChild::Mostrar_Lectura(int k)
{
    const Lectura_Marcador l = Leer_Marcador(DatosMostrados, k);
    Label_FM->Caption = l.Frecuencia;
    Label_NM->Caption = l.Nivel;
    Label_NivelHold->Caption = l.NivelHold;
}

// Redraws the plot and both marker strips from the current state. It works without a graph too,
// with no trace passed on.
void TMDIChild::Pintar()
{
    const int p = Marcador.Posicion;
    // Both symbols are hidden here and not shown again: the caller has to restore them, as
    // Image1MouseMove does from Simbolo1 and Simbolo2.
    Marca1->Visible = false;
    Marca2->Visible = false;
    Dibujar_Tira(Image3->Canvas(), Triangulo_Superior(p));
    Dibujar_Tira(Image4->Canvas(), Triangulo_Inferior(p));
    Marca1->BringToFront();
    Datos_Trazado d;
    if (GraficaActual) {
        d.Traza = GraficaActual->Captura.Traza;
        d.TrazaHold = Hold_Visible() ? GraficaActual->TrazaHold : nullptr;
        d.SCR = GraficaActual->Vista == "SCR";
    }
    d.PosicionMarca[0] = DatosMostrados.PosicionMarca[0];
    d.PosicionMarca[1] = DatosMostrados.PosicionMarca[1];
    d.Marcador = p;
    Dibujar_Trazado(Image1->Canvas(), d);
    Image1->Repaint();
    Image3->Repaint();
    Image4->Repaint();
}

// Puts a symbol at sample k with height s. The flag records that it is in use, which is how a drag
// knows what to show again after Pintar has hidden it.
void TMDIChild::Colocar_Simbolo(TImage* simbolo, int k, std::uint8_t s, bool& bandera)
{
    const TPoint lugar = Lugar_Simbolo(Image1->Left, Image1->Top, k, s, simbolo->Width, simbolo->Height);
    simbolo->Left = lugar.x;
    simbolo->Top = lugar.y;
    simbolo->Visible = true;
    bandera = true;
}

// Writes the texts around the plot and places the symbols. The measurement type m chooses what the
// left and right labels mean and which of the two symbols appear.
void TMDIChild::Etiquetas_Trazado()
{
    if (!GraficaActual)
        return;
    const DatosGrafica& D = DatosMostrados;
    const Captura_Grafica& c = GraficaActual->Captura;
    const int m = c.TipoMedida;
    // Levels are kept without the unit's offset, which is added only for display: 47.3 with offset
    // 10 shows as "57.3" and the unit.
    auto lvl = [&](double x) { return FormatFloat("0.0", x + D.OffsetUnidad) + " " + D.TextoUnidad; };
    // A value text that is not a number shows as no level rather than stopping the view.
    auto numero = [](const AnsiString& t) {
        try {
            return StrToFloat(t);
        } catch (const EConvertError&) {
            return 0.0;
        }
    };
    auto izquierda = [&](TColor color) {
        Label_IzquierdaArriba->Font->Color = color;
        Label_IzquierdaAbajo->Font->Color = color;
    };
    auto derecha = [&](TColor color) {
        Label_DerechaArriba->Font->Color = color;
        Label_DerechaAbajo->Font->Color = color;
    };
    // With hold true the sample follows the visible trace; with false it comes from the captured
    // one even while the hold is shown. Both ways give 0 outside the trace.
    auto muestra = [&](int k, bool hold) {
        if (k < 0 || k >= Puntos_Traza)
            return std::uint8_t(0);
        return hold ? Muestra_Vista(k) : c.Traza[k];
    };
    // In this view the marker levels are taken from the points in D.Puntos[2] instead of the
    // stored texts.
    const bool holdSin = GraficaActual->TrazaHold && GraficaActual->Vista == "sin";

    // Only the low four bits count: a Tipo of 0x18 gives 8 and shows the channel, while 0x17 gives
    // 7 and shows the frequency.
    if ((c.Tipo & 0x0F) > 7) {
        Label_Centro->Caption = D.TextoCanal;
        Label_CentroAbajo->Caption = D.SCR == 1 ? D.TextoPlan + "-" + D.TextoSCR : D.TextoPlan;
    } else {
        Label_Centro->Caption = D.TextoFrecuencia;
        Label_CentroAbajo->Caption = D.SCR == 1 ? D.TextoSCR + D.TextoBandaSCR : AnsiString("MHz");
    }

    if (m == 1 || m == 5) {
        izquierda(Paleta_Colores[3]);
        Label_IzquierdaArriba->Caption = D.TextoMedida;
        Label_IzquierdaAbajo->Caption = lvl(numero(D.TextoValor[2]));
        derecha(Paleta_Colores[5]);
        Label_DerechaArriba->Caption = "SP " + D.TextoSpan;
        Label_DerechaAbajo->Caption = D.TextoRBW;
        // Types 1 and 5 share their texts but not their symbol: type 1 follows the hold trace,
        // type 5 stays on the captured one.
        Colocar_Simbolo(Marca1, 256, muestra(256, m == 1), Marcador.Simbolo1);
    } else if (m <= 7) {
        derecha(Paleta_Colores[4]);
        if (m >= 2 && m <= 4) {
            Label_IzquierdaArriba->Caption = Textos_Ventana_Hija.TextosFijos[1];
            Label_IzquierdaAbajo->Caption = lvl(numero(D.TextoValor[2]));
            Label_DerechaArriba->Caption = D.TextoMedida;
            Label_DerechaAbajo->Caption = FormatFloat("0.0", D.Valor[2]) + " dB";
            Colocar_Simbolo(Marca1, 256, muestra(256, true), Marcador.Simbolo1);
            // Type 3 has no second symbol; types 2 and 4 place it at the position stored for the
            // second one.
            if (m == 2 || m == 4) {
                izquierda(Paleta_Colores[3]);
                const int k = D.PosicionSimbolo[1];
                Colocar_Simbolo(Marca2, k, muestra(k, true), Marcador.Simbolo2);
            }
        } else if (m == 6 || m == 7) {
            izquierda(Paleta_Colores[3]);
            Label_IzquierdaArriba->Caption = "PW Dig.";
            Label_IzquierdaAbajo->Caption = lvl(numero(D.TextoValor[2]));
            Label_DerechaArriba->Caption = D.TextoMedida;
            Label_DerechaAbajo->Caption = D.TextoValor[3] + " dB";
            Colocar_Simbolo(Marca1, 256, muestra(256, false), Marcador.Simbolo1);
            if (m == 7) {
                const int k = D.PosicionSimbolo[1];
                Colocar_Simbolo(Marca2, k, muestra(k, true), Marcador.Simbolo2);
            }
        } else {  // m == 0: markers
            izquierda(Paleta_Colores[1]);
            const int k0 = D.PosicionSimbolo[0];
            Label_IzquierdaArriba->Caption = D.TextoValor[0] + " MHz";
            Label_IzquierdaAbajo->Caption =
                holdSin && k0 >= 0 && k0 < Puntos_Traza ? lvl(D.Puntos[2][k0]) : lvl(numero(D.TextoValor[2]));
            Colocar_Simbolo(Marca1, k0, muestra(k0, true), Marcador.Simbolo1);
            Image_Marca1->Visible = true;
            // The text "0" stands for no second marker, and the right labels then show the span
            // and the RBW instead.
            if (D.TextoValor[1] == "0") {
                derecha(Paleta_Colores[5]);
                Label_DerechaArriba->Caption = "SP " + D.TextoSpan;
                Label_DerechaAbajo->Caption = D.TextoRBW;
            } else {
                derecha(Paleta_Colores[2]);
                const int k1 = D.PosicionSimbolo[1];
                Label_DerechaArriba->Caption = D.TextoValor[1] + " MHz";
                Label_DerechaAbajo->Caption =
                    holdSin && k1 >= 0 && k1 < Puntos_Traza ? lvl(D.Puntos[2][k1]) : lvl(numero(D.TextoValor[3]));
                Colocar_Simbolo(Marca2, k1, muestra(k1, true), Marcador.Simbolo2);
                Image_Marca2->Visible = true;
                // Placed after the caption is set, 2 pixels to the left of the label: a label at
                // 500 and an image 16 wide give 482.
                Image_Marca2->Left = Label_DerechaArriba->Left - Image_Marca2->Width - 2;
            }
        }
    } else {
        // A kind this program does not know: no texts of the graph shown before.
        for (TLabel* l : {Label_IzquierdaArriba, Label_IzquierdaAbajo, Label_DerechaArriba, Label_DerechaAbajo})
            l->Caption = "";
    }

    // The scale labels are whole numbers 20 apart, so the offset loses its decimals. A reference
    // of 80 with offset 10.8 gives 90, 70 and 50; a reference text that is not a number counts as
    // 0.
    const int r = static_cast<int>(std::trunc(D.OffsetUnidad));
    int N = 0;
    try {
        N = StrToInt(D.TextoNivelReferencia);
    } catch (const EConvertError&) {
    }
    Label_ref1->Caption = IntToStr(N + r);
    Label_ref2->Caption = IntToStr(N + r - 20);
    Label_ref3->Caption = IntToStr(N + r - 40);
    // Leaves room for the marker image: 16 pixels of width put the label at 31. Without the image
    // it lines up with the label below.
    Label_IzquierdaArriba->Left =
        Image_Marca1->Visible ? Image_Marca1->Width + 15 : static_cast<int>(Label_IzquierdaAbajo->Left);
}

void TMDIChild::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    Marcador.Arrastrando = true;
}

void TMDIChild::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Marcador.Arrastrando = false;
}

// Shows the hand within 9 pixels of the marker, and moves the marker while a button is held. A
// drag may start anywhere on the plot.
void TMDIChild::Image1MouseMove(TObject*, TShiftState, int X, int)
{
    Screen->Cursor = std::abs(X - Marcador.Posicion) < 10 ? crHandPoint : crDefault;
    if (!Marcador.Arrastrando || !GraficaActual)
        return;
    Screen->Cursor = crHandPoint;
    const int x = Limitar_Marcador(X, Limites_Marcador);
    // The step is taken between limited positions: from 100 to 107 it is 7, and a mouse beyond the
    // limit adds nothing once the marker has reached it.
    const int paso = x - Marcador.PosicionAnterior;
    if (paso > 0)
        calcular_frecuencia_marcador(1, 0, paso);
    else if (paso < 0)
        calcular_frecuencia_marcador(0, 1, paso);
    // Set before Pintar, which draws the marker from it.
    Marcador.Posicion = x;
    Pintar();
    Marca1->Visible = Marcador.Simbolo1;
    Marca2->Visible = Marcador.Simbolo2;
    Marcador.PosicionAnterior = x;
    // The position is kept in the graph as well, so it outlives the window's own marker state.
    GraficaActual->PosicionMarcador = x;
}

// Moves the reading index and shows its values. The step carries its sign, so both directions add
// it: index 100 with step -7 gives 93. The two flags only choose which limit is tested, and at
// that limit the index stays.
void TMDIChild::calcular_frecuencia_marcador(int derecha, int izquierda, int paso)
{
    if ((derecha == 1 && Marcador.IndiceLectura != Limites_Marcador[1])
        || (izquierda == 1 && Marcador.IndiceLectura != Limites_Marcador[0]))
        Marcador.IndiceLectura += paso;
    Mostrar_Lectura(Marcador.IndiceLectura);
}

// Switches between the "con" and "sin" views. The selected node does not change, so the tree's
// handler is called directly to show the graph again, with desdeHold_ raised beforehand.
void TMDIChild::RadioButton1Click(TObject*)
{
    if (!GraficaActual)
        return;
    desdeHold_ = true;
    if (RadioButton1->Checked && RadioButton1->Visible) {
        GraficaActual->Vista = "con";
        ListaGraficasChange(ListaGraficas, NodoActual);
    } else {
        GraficaActual->Vista = "sin";
        ListaGraficasChange(ListaGraficas, NodoActual);
        Label2->Caption = Textos_Ventana_Hija.ver_hold;
    }
}
