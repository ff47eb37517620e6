// The gauge's life: the pulses built at creation and the tick that drives them.

#include "gauge/unit1.h"

void TForm1::FormCreate(ui::TFmxObject*) {}

void TForm1::Timer1Timer(ui::TFmxObject*) {}
