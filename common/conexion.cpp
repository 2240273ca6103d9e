/*
 * Lets the user pick a serial port from a fixed list and stores it when accepted. The constructor
 * builds the controls, then adds pictures and texts, and last hooks activation, which reads the
 * stored port again and selects its row. NumeroPuerto follows the selection at once, but the
 * settings file changes only on accept.
 */
#include "common/conexion.h"

#include "common/activacion.h"
#include "common/aviso.h"
#include "common/puerto.h"
#include "common/textos.h"
#include "platform/vcl/inifile.h"

TVentanaConexion::TVentanaConexion(TComponent* AOwner, Programa programa, const ImagenesConexion& imagenes,
                                   const std::string& idioma, const std::string& configuracion)
    : TForm(AOwner), configuracion_(configuracion)
{
    Crear_Controles();
    if (programa == Programa::Certavo) {
        // Must follow Crear_Controles, which sets the system menu: without it the title bar has no
        // close button.
        BorderIcons = TBorderIcons{};
    } else {
        FormStyle = fsStayOnTop;
    }
    Image1->Visible = true;
    Copiar_Imagen(imagenes.Puerto, Image1->Picture->Bitmap());
    Copiar_Imagen(imagenes.Aviso, Image2->Picture->Bitmap());
    Copiar_Imagen(imagenes.Aceptar, BotonAceptar->Glyph);
    NumeroPuerto = Numero_De_Puerto(TextoPuerto);
    Poner_Textos(programa, idioma);
    Al_Activar_Forma(this, [this] { FormActivate(this); });
}

void TVentanaConexion::Crear_Controles()
{
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu};
    Position = poMainFormCenter;
    Scaled = false;
    ClientWidth = 237;
    ClientHeight = 163;

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetBounds(8, 4, 221, 60);
    Image1 = new TImage(GroupBox1);
    Image1->SetBounds(12, 28, 16, 16);
    Image1->AutoSize = true;
    Image1->Transparent = true;
    ComboBox1 = new TComboBox(GroupBox1);
    ComboBox1->SetBounds(34, 24, 90, 21);
    ComboBox1->Style = csDropDownList;
    // Row n - 1 holds COMn, and the handlers below count on it: row 4 is COM5.
    for (int n = 1; n <= 16; ++n)
        ComboBox1->Items->Add("COM" + IntToStr(n));
    // Shows COM2 until the first activation selects the stored port.
    ComboBox1->ItemIndex = 1;
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    BotonAceptar = new TBitBtn(GroupBox1);
    BotonAceptar->SetBounds(132, 20, 81, 29);
    BotonAceptar->OnClick = [this](TObject* s) { BotonAceptarClick(s); };

    const Aviso aviso = Crear_Aviso(this, 8, 70, 221, 221, 50);
    Panel1 = aviso.Separador;
    Image2 = aviso.Senal;
    Label1 = aviso.Palabra;
    Memo1 = aviso.Texto;
}

void TVentanaConexion::Poner_Textos(Programa programa, const std::string& idioma)
{
    if (programa == Programa::Certavo) {
        Caption = "Seleccionar puerto serie";
        GroupBox1->Caption = "Seleccione el puerto:";
        BotonAceptar->Caption = "Aceptar";
        Label1->Caption = "Advertencia:";
        // Lines are added, not replaced, so a second call would repeat the warning.
        Memo1->Lines->Add("Esta configuración afecta a todas las ");
        Memo1->Lines->Add("aplicaciones del KVR Dalvero");
        return;
    }
    Caption = Leer_Texto(idioma, "CONEXION-CAPTION", "VentanaConexion");
    GroupBox1->Caption = Leer_Texto(idioma, "CONEXION-CAPTION", "GroupBox1");
    BotonAceptar->Caption = Leer_Texto(idioma, "CONEXION-CAPTION", "BotonAceptar");
    Label1->Caption = Leer_Texto(idioma, "CONEXION-CAPTION", "Label1");
    Memo1->Lines->Add(Leer_Texto(idioma, "CONEXION-CAPTION", "Memo1"));
}

// Every showing starts from the stored port, in all three programs.
void TVentanaConexion::FormActivate(TObject*)
{
    TextoPuerto = TIniFile(configuracion_).ReadString("VARIOS", "Puerto", "");
    NumeroPuerto = Numero_De_Puerto(TextoPuerto);
    // A stored port 5 selects row 4; a number outside 1 to 16 selects nothing, so the list shows
    // no port that is not the stored one.
    const bool listado = NumeroPuerto >= 1 && NumeroPuerto <= ComboBox1->Items->Count();
    ComboBox1->ItemIndex = listado ? NumeroPuerto - 1 : -1;
}

void TVentanaConexion::ComboBox1Change(TObject*)
{
    // With no row selected the index is -1, which gives port 0.
    NumeroPuerto = ComboBox1->ItemIndex + 1;
}

void TVentanaConexion::BotonAceptarClick(TObject*)
{
    // Only a listed port is ever written: an empty Puerto would stop every start.
    const AnsiString puerto = Texto_De_Puerto(ComboBox1->ItemIndex + 1);
    if (!puerto.IsEmpty()) {
        TIniFile(configuracion_).WriteString("VARIOS", "Puerto", puerto);
        // Set only after the write, so closing the dialog any other way leaves it as it was.
        Puerto_Aceptado = true;
    }
    Close();
}
