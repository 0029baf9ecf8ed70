// The English meaning of the Japanese texts the program shows, for people who do not read
// Japanese: each entry is listed while its text is on the screen.

const meanings = [
  [/【ＭＲＩ画像表示プログラム】/, '【ＭＲＩ画像表示プログラム】', 'MRI image display program (the title)'],
  [/提供：蒼光研/, '提供：蒼光研', 'Provided by Sōkōken'],
  [/ＭＲＩ画像表示/, 'ＭＲＩ画像表示', 'MRI image display (the menu panel)'],
  [/画像ﾌｧｲﾙ選択/, '画像ﾌｧｲﾙ選択', 'Choose an image file'],
  [/表示色変更/, '表示色変更', 'Change the colours (the next colour table)'],
  [/ｳｨﾝﾄﾞｳ設定/, 'ｳｨﾝﾄﾞｳ設定', 'Window setting (level and width)'],
  [/ﾌﾟﾛｸﾞﾗﾑ終了/, 'ﾌﾟﾛｸﾞﾗﾑ終了', 'End the program'],
  [/レベル\s*\[/, 'レベル', 'Level (the window’s centre)'],
  [/幅\s*\[/, '幅', 'Width (the window’s range)'],
  [/表示開始/, '表示開始', 'Start the display (apply the setting)'],
  [/終了\s*\[YES\/NO\]/, '終了 [YES/NO]', 'End? (YES or NO)'],
  [/表示ﾌｧｲﾙ数/, '表示ﾌｧｲﾙ数', 'Files shown'],
  [/接続ﾄﾞﾗｲﾌﾞ数/, '接続ﾄﾞﾗｲﾌﾞ数', 'Drives connected'],
  [/ﾃﾞｰﾀ･ﾌｧｲﾙ名/, 'ﾃﾞｰﾀ･ﾌｧｲﾙ名', 'Data file name'],
  [/ファイル名無効/, 'ファイル名無効', 'Invalid file name'],
  [/該当ファイル無し/, '該当ファイル無し', 'No such file'],
  [/読込エラー/, '読込エラー', 'Read error'],
  [/このプログラムは拡張グラフィック機能を使用します/, 'このプログラムは拡張グラフィック機能を使用します.',
    'This program uses the extended graphics function.'],
  [/この機種・動作状況では使用できません/, 'この機種・動作状況では使用できません.',
    'It cannot be used on this model or in this state.'],
  [/ディップSW1-8をONにして/, 'ディップSW1-8をONにして，システムを再起動して下さい.',
    'Set DIP switch 1-8 to ON and restart the system.'],
];

// The entries whose text is in `screen` (the text rows as UTF-8): [{japanese, english}].
export function meaningsOn(screen) {
  return meanings.filter(([pattern]) => pattern.test(screen))
    .map(([, japanese, english]) => ({ japanese, english }));
}

export function showMeanings(list, screen) {
  const entries = meaningsOn(screen).flatMap(({ japanese, english }) => {
    const term = Object.assign(document.createElement('dt'), { textContent: japanese, lang: 'ja' });
    return [term, Object.assign(document.createElement('dd'), { textContent: english })];
  });
  list.replaceChildren(...entries);
}
