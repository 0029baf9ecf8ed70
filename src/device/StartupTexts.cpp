#include "device/StartupTexts.h"

namespace device {

namespace {
template <int N>
constexpr StartupText textOf(const char (&bytes)[N]) {
  return {bytes, N - 1};
}
}  // namespace

const StartupText kUsesExtendedGraphics = textOf("このプログラムは拡張グラフィック機能を使用します.");
const StartupText kNotUsableHere = textOf("この機種・動作状況では使用できません.");
const StartupText kSwitchDipOn = textOf("ディップSW1-8をONにして，システムを再起動して下さい.");

}  // namespace device
