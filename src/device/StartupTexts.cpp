#include "device/StartupTexts.h"

namespace device {

using shared::sjisText;

const StartupText kUsesExtendedGraphics = sjisText("このプログラムは拡張グラフィック機能を使用します.");
const StartupText kNotUsableHere = sjisText("この機種・動作状況では使用できません.");
const StartupText kSwitchDipOn = sjisText("ディップSW1-8をONにして，システムを再起動して下さい.");

}  // namespace device
