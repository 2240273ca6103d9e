#pragma once
// The progress window of a report run: shown while the report is built or
// sent to the printer; the user cannot close it.
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/gauges.h"
#include "platform/vcl/stdctrls.h"

class TVentanaInforme : public TForm {
public:
    explicit TVentanaInforme(TComponent* AOwner);
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TImage* Image1;
    TPanel* Panel1;
    TCGauge* CGauge1;
    void FormClose(TObject* Sender, TCloseAction& Action);
    // One step of the run; the gauge stops at its maximum.
    void Avanzar();

private:
    void Layout();
};
