// Words of real Japanese, gathered from the system's message catalogues by
// scripts/make-real-words.sh (mobconv-bench-utf8-real --words): the fixtures
// of the tests of inputs in other encodings. Made by the script; not edited.
#pragma once

#include <string_view>

namespace mobconv::test {

struct RealWords {
    std::string_view kind;
    std::string_view words[6];
};

inline constexpr RealWords kRealWords[] = {
    {"full-width",
     {"ｕであるはずです。", "サーバーの開始時にｗａｌ", "ｏｕｔ）の", "ｄが有効範囲０",
      "ＲＴＯアルゴリズムは", "ｄは想定外です"}},
    {"half-width", {"ｱｼﾞｱ", "ｵｰﾄ", "ｶﾝﾎﾟｯﾄ", "ｻﾄｩﾏｰﾚ", "ﾀｼｶﾞﾝ", "ｽﾘｳﾞｪﾝ"}},
    {"kanji", {"太平洋諸島", "結合選択性", "回目", "処理方法", "能力", "高知"}},
    {"katakana",
     {"セウタ", "エントリシンボル", "カタール", "インデックスメソッド", "フォール", "マニエマ"}},
    {"mixed",
     {"コマンドが実", "イラン・リアル", "タブの位置", "秒でハング", "無効な列数です",
      "uの要求を送信"}},
};

}  // namespace mobconv::test
