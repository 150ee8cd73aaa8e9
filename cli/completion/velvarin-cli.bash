# bash completion for velvarin-cli: its four commands, the options each
# takes, the formats, and file names where a file is expected.

_velvarin_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}

    case $prev in
        -o | --salida | -k | --clave-archivo)
            _velvarin_cli_files "$cur"
            return
            ;;
        --formato)
            COMPREPLY=($(compgen -W 'velvarin age' -- "$cur"))
            return
            ;;
    esac

    # Has a command been given, and have the options ended with "--"?
    local word command="" ended=0 i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            --) ended=1 ;;
            cifrar | descifrar | generar | evaluar) [[ -z $command ]] && command=$word ;;
        esac
    done

    if ((!ended)) && [[ $cur == -* ]]; then
        local options
        case $command in
            # generar reads neither key nor text; evaluar only a key.
            generar) options='--formato -h --help --version' ;;
            evaluar) options='-k --clave-archivo -h --help --version' ;;
            *)
                options='-o --salida -k --clave-archivo --binario -h --help --version'
                # The format is chosen when encrypting; decrypting tells it by
                # itself, and only decrypting can be forced.
                [[ $command == descifrar ]] || options+=' --formato'
                [[ $command == cifrar ]] || options+=' --forzar'
                ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'cifrar descifrar generar evaluar' -- "$cur"))
    elif [[ $command == generar || $command == evaluar ]]; then
        COMPREPLY=()  # they take no file
    else
        _velvarin_cli_files "$cur"
    fi
}

# File names, quoted as the shell needs them where bash-completion's helper is
# loaded, one per line otherwise.
_velvarin_cli_files() {
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        local IFS=$'\n'
        COMPREPLY=($(compgen -f -- "$1"))
        compopt -o filenames 2>/dev/null
    fi
}

complete -F _velvarin_cli velvarin-cli
