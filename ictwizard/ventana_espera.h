#pragma once
// The wait window of a download: a picture, two bold lines and a gauge up to 400.
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/gauges.h"
#include "platform/vcl/stdctrls.h"

class TVentanaEspera : public TForm {
public:
    explicit TVentanaEspera(TComponent* AOwner);
    TImage* Image1;
    TLabel* Label1;
    TLabel* Label2;
    TPanel* Panel1;
    TCGauge* CGauge1;
};

// The wait window made at start-up; every download makes its own.
extern TVentanaEspera* VentanaEspera;
