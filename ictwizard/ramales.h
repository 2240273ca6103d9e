#pragma once
// "Características del informe": report type, number of branches and satellite
// reception, asked for every new measurement window and kept between showings.
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

class TVentanaRamales : public TForm {
public:
    explicit TVentanaRamales(TComponent* AOwner);
    TLabel* Label3;
    TComboBox* ComboBox2;
    TLabel* Label1;
    TComboBox* ComboBox1;
    TPanel* Panel1;
    TLabel* Label2;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    void ComboBox2Change(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
private:
    void Crear_Controles();
};

extern TVentanaRamales* VentanaRamales;
