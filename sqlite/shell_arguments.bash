# The arguments of sqafn-sql made into the sqlite3 shell's, with the extension
# loaded before anything the shell runs. Sourced by bin/sqafn-sql; the
# installed sqafn-sql has it written in.
#
#   sqafn_shell_arguments EXTENSION_FILE ARG...   sets the array shell_arguments
#
# Every option of the shell is passed on with its values, in its order,
# wherever it stands (-separator , and --separator , alike). The first other
# argument is the database only when it names an existing file, ends in .db,
# .sqlite, .sqlite3 or .db3, is :memory: or a file: URI, or follows --;
# otherwise it is SQL (or a dot-command) on an in-memory database, so that no
# file is made of what was meant as SQL. The arguments after it are SQL.
# The init file (-init FILE, else ~/.sqliterc) is read once the functions are
# registered: the shell reads it before any -cmd, which would be too early.
sqafn_shell_arguments() {
  local extension=$1
  shift
  local options=() words=() init="" init_given=0 database="" have_database=0 arg name
  while [ $# -gt 0 ]; do
    arg=$1
    shift
    if [ "$arg" = -- ]; then
      if [ $# -gt 0 ]; then
        database=$1 have_database=1
        shift
      fi
      words+=("$@")
      break
    fi
    if [[ $arg != -?* ]]; then
      words+=("$arg")
      continue
    fi
    # The shell takes --name as -name.
    name=$arg
    [[ $name == --?* ]] && name=${name#-}
    case $name in
      -init)
        if [ $# -gt 0 ]; then
          init=$1 init_given=1
          shift
        else
          options+=("$arg")
        fi
        ;;
      -cmd | -nullvalue | -separator | -newline | -nonce | -vfs | -mmap | -maxsize | -heap | \
        -threadsafe | -sorterref)
        options+=("$arg")
        if [ $# -gt 0 ]; then
          options+=("$1")
          shift
        fi
        ;;
      -lookaside | -pagecache)
        options+=("$arg")
        local k
        for k in 1 2; do
          if [ $# -gt 0 ]; then
            options+=("$1")
            shift
          fi
        done
        ;;
      -A*)
        # The archive command takes the rest of the line.
        options+=("$arg" "$@")
        break
        ;;
      *) options+=("$arg") ;;
    esac
  done
  if [ "$have_database" -eq 0 ] && [ ${#words[@]} -gt 0 ]; then
    local first=${words[0]}
    if { [ -e "$first" ] && [ ! -d "$first" ]; } || [ "$first" = :memory: ] ||
      [[ ${first,,} =~ \.(db|sqlite|sqlite3|db3)$ ]] || [[ $first == file:* ]]; then
      database=$first have_database=1
      words=("${words[@]:1}")
    fi
  fi
  if [ "$init_given" -eq 0 ] && [ -n "${HOME:-}" ] && [ -f "$HOME/.sqliterc" ]; then
    init=$HOME/.sqliterc
  fi
  shell_arguments=(-cmd ".load '$extension' sqlite3_sqafn_auto_init")
  if [ -n "$init" ]; then
    # In double quotes a dot-command argument takes \\ and \" for \ and ".
    local quoted=${init//\\/\\\\}
    quoted=${quoted//\"/\\\"}
    shell_arguments+=(-init /dev/null -cmd ".read \"$quoted\"")
  fi
  # A database named like an option is given by its path.
  [[ $database == -* ]] && database=./$database
  shell_arguments+=("${options[@]}")
  # SQL needs a database before it, or the shell would take the SQL for one.
  if [ "$have_database" -eq 1 ]; then
    shell_arguments+=("$database")
  elif [ ${#words[@]} -gt 0 ]; then
    shell_arguments+=(:memory:)
  fi
  shell_arguments+=("${words[@]}")
}
