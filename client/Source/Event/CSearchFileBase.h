// A folder walk: every file of a folder goes to OnFile; sub-folders are
// entered when AllowFolder accepts their names.
#pragma once

class CSearchFileBase {
 public:
  explicit CSearchFileBase(bool bRecursive) : m_bRecursive(bRecursive) {}
  virtual ~CSearchFileBase() = default;

  // False when the walk is not recursive, for "." and "..", and for names
  // beginning with "_".
  virtual bool AllowFolder(const char* pszName);
  virtual void OnFile(const char* pszPath, void* pContext) = 0;
  // The entries in the order the folder listing gives them.
  virtual void Search(const char* pszFolder, void* pContext);

 private:
  bool m_bRecursive;
};
