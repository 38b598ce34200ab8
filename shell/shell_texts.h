#pragma once

// The words the program shows, shared by every front end so that each window says the same.
namespace shell_texts {

inline constexpr char kAppTitle[] = "LQXGenerator";
inline constexpr char kReferCaption[] = "参照";
inline constexpr char kExecuteCaption[] = "実行";
inline constexpr char kFolderPrompt[] = "リップシンクイメージ フォルダ選択";

inline constexpr char kConfirmCaption[] = "確認";
inline constexpr char kOverwriteQuestion[] = "リップシンクイメージを上書きしますか？";
inline constexpr char kYesButton[] = "はい(&Y)";
inline constexpr char kNoButton[] = "いいえ(&N)";

inline constexpr char kNotFound[] = "リップシンクイメージが見付かりません";
inline constexpr char kFinished[] = "＼(^o^)／オワタ";
inline constexpr char kSaveFailed[] = "リップシンクイメージを保存できませんでした";
inline constexpr char kReadFailed[] = "リップシンクイメージを読み込めませんでした";

}  // namespace shell_texts
